#pragma once
#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "game/gameplay/global_game_state.h"

namespace engine {
class GameObject;
}

// The first scene's component: applies the stored settings, clears the game mode, sets up
// keyboard and pad navigation, and starts a match or quits.
class MainMenu : public engine::Behaviour {
 public:
  std::shared_ptr<engine::AudioMixer> audioMixer;
  engine::Ref<engine::GameObject> eventSystem;  // may start inactive
  engine::Ref<engine::GameObject> playFirstBtn;
  engine::Ref<engine::GameObject> gamepadLayer;

  void Start() override;
  void Update() override;

  void GoToSingleplayer();
  void GoToMultiplayer();
  // The lighting showcase, a scene of its own; Escape there comes back here.
  void GoToShowcase();
  void GoToExit();
  // Enables the event system once pad 1's button 0 is released (a console re-entering the
  // menu with the button still held from the match).
  engine::Coroutine StayEventSystem();

  // Desktop builds are never a games console.
  static bool RunsOnConsole() { return false; }

 private:
  void EnableNavigation();
  void StartMatch(GameMode mode);
};
