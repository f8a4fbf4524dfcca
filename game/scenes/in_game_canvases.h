#pragma once
#include <functional>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Canvas;
class GameObject;
class Text;
}  // namespace engine
class PauseMenu;

// The match's interface: the score markers and pause control, the game-pad hints, the pause
// menu, and the two end screens with their Restart and Exit controls.
struct InGameCanvases {
  std::vector<engine::Ref<engine::GameObject>> player1Markers;
  std::vector<engine::Ref<engine::GameObject>> player2Markers;
  engine::Ref<engine::GameObject> pauseButton;
  engine::Ref<engine::GameObject> gamepadLayer;
  engine::Ref<PauseMenu> pauseMenu;
  engine::Ref<engine::Canvas> victory;
  engine::Ref<engine::Text> victorySubLabel;
  engine::Ref<engine::GameObject> victoryRestart;
  engine::Ref<engine::Canvas> gameOver;
  engine::Ref<engine::GameObject> gameOverRestart;
};

// What the controls call.
struct InGameActions {
  std::function<void()> pause;
  std::function<void()> restart;
  std::function<void()> exit;
};

// Builds the canvases; the pause menu, the end screens and the game-pad layer start hidden.
InGameCanvases BuildInGameCanvases(const InGameActions& actions, bool singlePlayer);
