#pragma once
#include "engine/core/vector.h"

// The match mode chosen in the main menu. Rules test only for SINGLEPLAYER; every other
// value plays by the two-player rules.
enum class GameMode : int {
  NONE = 0,
  SINGLEPLAYER = 1,
  MULTIPLAYER = 2,
};

// The input device the player is using now.
enum class InputMode : int {
  NONE = 0,
  PC = 1,
  GAMEPAD = 2,
  MOUSE = 3,  // declared for completeness; nothing assigns it
  KEYBOARD = 4,
};

// Process-wide game state: static fields only, never saved.
class GlobalGameState {
 public:
  GlobalGameState() = delete;

  static inline GameMode gGameMode = GameMode::NONE;
  static inline InputMode gInputMode = InputMode::NONE;
  static inline engine::Vector2 gLastResolution{1280, 720};
  static inline bool gHasGamepad = false;
};
