#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class Canvas;
class GameObject;
class Sprite;
class Text;
}  // namespace engine
class LightingManager2D;
class PauseMenu;

// Runs one match: counts the points, ends the match at 3 with the right end screen, starts,
// restarts and leaves it, and opens the pause menu. Lives on the object "InGameManager",
// where the goals find it.
class InGameManager : public engine::Behaviour {
 public:
  // Scene references.
  engine::Ref<LightingManager2D> lightingManager2D;
  engine::Ref<engine::GameObject> ball;
  engine::Ref<engine::GameObject> player1Paddle;
  engine::Ref<engine::GameObject> player2Paddle;
  std::vector<engine::Ref<engine::GameObject>> player1ScoreUI;  // one marker per point, in order
  std::vector<engine::Ref<engine::GameObject>> player2ScoreUI;
  std::shared_ptr<engine::Sprite> scoreImg;                     // a filled marker
  std::vector<engine::Ref<engine::GameObject>> backgrounds;     // one is shown per match
  engine::Ref<engine::GameObject> gamepadLayer;
  engine::Ref<engine::Canvas> gameOver;
  engine::Ref<engine::Canvas> victory;
  engine::Ref<engine::Text> victorySubLabel;
  engine::Ref<PauseMenu> pauseMenu;
  engine::Ref<engine::GameObject> pauseButton;  // the HUD's pause control, put away at the end
  engine::Ref<engine::GameObject> selectBtnGameOver;
  engine::Ref<engine::GameObject> selectBtnVictory;
  engine::Ref<engine::AudioSource> pointSound;
  engine::Ref<engine::AudioSource> victorySound;
  engine::Ref<engine::AudioSource> gameOverSound;

  // Run-time state.
  int player1Score = 0;
  int player2Score = 0;
  engine::Ref<engine::AudioSource> globalSource;  // the background music
  float lastScreenWidth = 0;
  int combo = 0;

  // True once a side has the winning score.
  bool IsFinished() const;

  void Player1Scored();
  void Player2Scored();
  void Pause();
  void Restart();
  void Exit();
  // Ends the match when a side has 3 points; true when it did.
  bool CheckIfGameFinished();
  // Serves the ball again after a point.
  void Reset();

  void Start() override;
  void Update() override;
  // A player who leaves the window finds the pause menu up on coming back; a finished match
  // keeps its end screen.
  void OnApplicationFocus(bool hasFocus) override;

 private:
  void Scored(int& score, const std::vector<engine::Ref<engine::GameObject>>& markers);
  void ShowEndScreen(engine::Canvas* canvas, engine::AudioSource* sound, engine::GameObject* selected);
  // Nothing pauses a finished match: the pause control goes, a countdown still showing "Go!"
  // ends, and a direction held through the final point does not move the end screen's selection.
  void PutPauseAway();
  void SwitchLightingForScreenWidth();
  void HandlePauseKey();
};
