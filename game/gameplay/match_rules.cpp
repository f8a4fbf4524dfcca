/*
 * Decides from the mode and the two scores alone whether a match is over and who won.
 */
#include "game/gameplay/match_rules.h"

MatchOutcome DecideMatchEnd(GameMode mode, int player1Score, int player2Score) {
  // Tests for equality, so the check must follow every single point: a score of 4 would not end
  // the match.
  bool p1Won = player1Score == kWinningScore;
  bool p2Won = player2Score == kWinningScore;
  if (mode == GameMode::SINGLEPLAYER) {
    if (p1Won) return {MatchEnd::Victory, nullptr};
    if (p2Won) return {MatchEnd::GameOver, nullptr};
    return {};
  }
  if (!p1Won && !p2Won) return {};
  return {MatchEnd::Victory, p1Won ? "game_p1_win" : "game_p2_win"};
}

bool PauseKeyAllowed(int player1Score, int player2Score) {
  return player1Score < kWinningScore && player2Score < kWinningScore;
}
