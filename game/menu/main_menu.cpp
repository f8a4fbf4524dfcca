/*
 * Runs the menu scene: brings the stored settings into force, resets the shared game mode and
 * hands over to the match or showcase scene. Start prepares the state, Update keeps the pad hints
 * current, and the button handlers leave through a scene load. The chosen mode travels to the
 * match in GlobalGameState, not as an argument.
 */
#include "game/menu/main_menu.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "game/gameplay/global_game_state.h"
#include "game/menu/menu_controls.h"
#include "game/services/analytics/analytics.h"
#include "game/services/audio_manager.h"
#include "game/services/s_manager.h"
#include "game/settings/settings_apply.h"
#include "game/settings/settings_manager.h"

namespace {
void PlayClick() {
  if (AudioManager::instance) AudioManager::instance->PlaySound(0);
}
}  // namespace

void MainMenu::Start() {
  Analytics::SendEvent("main_menu");
  Analytics::Flush();
  ApplySettings(SettingsManager::Instance()->data, audioMixer.get());
  GlobalGameState::gGameMode = GameMode::NONE;
  bool firstFrame = !SManager::Instance || SManager::Instance->firstFrame;
  if (!RunsOnConsole() || firstFrame) EnableNavigation();
  else StartCoroutine(StayEventSystem());
  if (GlobalGameState::gInputMode == InputMode::GAMEPAD && gamepadLayer) gamepadLayer->SetActive(true);
}

void MainMenu::Update() { UpdateGamepadLayer(gamepadLayer.get(), playFirstBtn.get()); }

void MainMenu::EnableNavigation() {
  // The event system comes first, because reselecting a control does nothing without one.
  if (eventSystem) eventSystem->SetActive(true);
  ReselectControl(playFirstBtn.get());
}

engine::Coroutine MainMenu::StayEventSystem() {
  while (!engine::Input::GetKeyUp(engine::KeyCode::Joystick1Button0)) co_await engine::WaitForNextFrame{};
  EnableNavigation();
}

void MainMenu::GoToSingleplayer() { StartMatch(GameMode::SINGLEPLAYER); }

void MainMenu::GoToMultiplayer() { StartMatch(GameMode::MULTIPLAYER); }

void MainMenu::GoToShowcase() {
  PlayClick();
  engine::SceneManager::LoadScene("Showcase");
}

void MainMenu::StartMatch(GameMode mode) {
  PlayClick();
  // Stored before the load, since building the match reads the mode to choose its labels and
  // end-screen text.
  GlobalGameState::gGameMode = mode;
  engine::SceneManager::LoadScene("InGame");
}

void MainMenu::GoToExit() { engine::Application::Quit(); }
