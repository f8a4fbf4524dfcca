#pragma once
#include "game/gameplay/global_game_state.h"

// The finish rule of a match, apart from the canvases and sounds it drives.

constexpr int kWinningScore = 3;

enum class MatchEnd {
  None,      // play on
  Victory,   // the victory canvas: a single-player win or any two-player finish
  GameOver,  // the game-over canvas: the computer won
};

struct MatchOutcome {
  MatchEnd end = MatchEnd::None;
  // Localization key of the winner's line in two-player rules; null in single player.
  const char* winnerKey = nullptr;
};

// Single player tests player 1 first; every mode other than SINGLEPLAYER plays by the
// two-player rule, which names the winner.
MatchOutcome DecideMatchEnd(GameMode mode, int player1Score, int player2Score);

// The pause key works only while neither side has reached the winning score.
bool PauseKeyAllowed(int player1Score, int player2Score);
