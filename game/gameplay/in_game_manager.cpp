/*
 * Runs a match: counts points, marks them on screen, then serves again or ends the game, and opens
 * the pause menu. Both scoring methods go through Scored, which has the match rules decide on the
 * new scores and either resets the ball or shows an end screen with time stopped. The two scores
 * are the only record here of a finished match, so the pause paths test them rather than a flag.
 * Restart and Exit set time running again before they load a scene.
 */
#include "game/gameplay/in_game_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/core/debug.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/ball.h"
#include "game/gameplay/global_game_state.h"
#include "game/gameplay/match_rules.h"
#include "game/languages/localization_manager.h"
#include "game/menu/menu_controls.h"
#include "game/menu/pause_menu.h"
#include "game/services/analytics/analytics.h"
#include "lighting/manager/lighting_manager_2d.h"

using engine::GameObject;

namespace {

void SendAndFlush(const char* eventName) {
  Analytics::SendEvent(eventName);
  Analytics::Flush();
}

void PlayFromStart(engine::AudioSource* source) {
  if (source) source->Play();
}

std::string LocalizedText(const std::string& key) {
  if (LocalizationManager* texts = LocalizationManager::instance.get()) return texts->GetLocalizedValue(key);
  engine::Debug::LogWarning("InGameManager: no LocalizationManager; showing the key " + key);
  return key;
}

}  // namespace

void InGameManager::Start() {
  SendAndFlush("game_started");
  if (!backgrounds.empty()) {
    int chosen = engine::Random::Range(0, static_cast<int>(backgrounds.size()));
    if (GameObject* background = backgrounds[chosen].get()) background->SetActive(true);
  }
  if (GameObject* music = GameObject::Find("BackgroundMusic")) globalSource = music->GetComponent<engine::AudioSource>();
  if (GlobalGameState::gInputMode == InputMode::GAMEPAD && gamepadLayer) gamepadLayer->SetActive(true);
}

void InGameManager::Update() {
  SwitchLightingForScreenWidth();
  UpdateGamepadLayer(gamepadLayer.get(), nullptr);
  HandlePauseKey();
}

void InGameManager::SwitchLightingForScreenWidth() {
  if (!lightingManager2D) return;
  // Cleared on every call, so the switch-off below lasts until the next Update: a width going from
  // 1280 to 1920 turns the lighting off once. A change of height alone does nothing here.
  lightingManager2D->disableEngine = false;
  float width = static_cast<float>(engine::Screen::width());
  if (width != lastScreenWidth) {
    // The lighting rebuilds its screen-sized buffers; it sits this frame out.
    lightingManager2D->disableEngine = true;
    lastScreenWidth = width;
  }
}

void InGameManager::OnApplicationFocus(bool hasFocus) {
  // A countdown under way is stopped too: the match stays frozen until the player resumes.
  if (!hasFocus && pauseMenu && !pauseMenu->IsVisible()) Pause();
}

bool InGameManager::IsFinished() const { return !PauseKeyAllowed(player1Score, player2Score); }

void InGameManager::HandlePauseKey() {
  if (IsFinished() || (pauseMenu && pauseMenu->IsActive())) return;
  if (engine::Input::GetButtonDown("Cancel") || engine::Input::GetKeyDown(engine::KeyCode::Joystick1Button7)) Pause();
}

void InGameManager::Player1Scored() {
  // Only player 1's points add to the combo; a point for player 2 leaves it as it is.
  ++combo;
  Scored(player1Score, player1ScoreUI);
}

void InGameManager::Player2Scored() { Scored(player2Score, player2ScoreUI); }

void InGameManager::Scored(int& score, const std::vector<engine::Ref<GameObject>>& markers) {
  PlayFromStart(pointSound.get());
  // The old score is the index of the marker to fill: at 2 points the third marker, index 2, gets
  // the picture and the score becomes 3. Points beyond the last marker still count, without a
  // picture.
  int marker = score++;
  if (marker < static_cast<int>(markers.size()) && markers[marker])
    if (auto* image = markers[marker]->GetComponent<engine::Image>()) image->sprite = scoreImg;
  if (!CheckIfGameFinished()) Reset();
}

bool InGameManager::CheckIfGameFinished() {
  MatchOutcome outcome = DecideMatchEnd(GlobalGameState::gGameMode, player1Score, player2Score);
  switch (outcome.end) {
    case MatchEnd::None: return false;
    case MatchEnd::GameOver: ShowEndScreen(gameOver.get(), gameOverSound.get(), selectBtnGameOver.get()); break;
    case MatchEnd::Victory:
      if (outcome.winnerKey && victorySubLabel) victorySubLabel->text = LocalizedText(outcome.winnerKey);
      ShowEndScreen(victory.get(), victorySound.get(), selectBtnVictory.get());
      break;
  }
  return true;
}

void InGameManager::ShowEndScreen(engine::Canvas* canvas, engine::AudioSource* sound, GameObject* selected) {
  SendAndFlush("game_finished");
  // Activated before a control is selected below, because the event system calls OnSelect only on
  // active controls.
  if (canvas) canvas->gameObject()->SetActive(true);
  PlayFromStart(sound);
  if (globalSource) globalSource->Stop();
  engine::Time::timeScale = 0;
  PutPauseAway();
  ReselectControl(selected);
  // A direction may still be held when the last point falls; without this it would move the
  // selection off the control just chosen.
  if (engine::EventSystem* events = engine::EventSystem::current()) events->IgnoreHeldMove();
}

void InGameManager::PutPauseAway() {
  if (pauseButton) pauseButton->SetActive(false);
  if (pauseMenu && pauseMenu->IsActive()) pauseMenu->Close();
}

void InGameManager::Reset() {
  if (Ball* b = ball ? ball->GetComponent<Ball>() : nullptr) b->Reset();
}

void InGameManager::Pause() {
  // The focus path calls this without testing the scores, so the finished check has to be here as
  // well.
  if (pauseMenu && !IsFinished()) pauseMenu->Open();
}

void InGameManager::Restart() {
  PlayFromStart(globalSource.get());
  // The time scale is static and outlives the scene, so a match restarted from an end screen would
  // stay frozen without this.
  engine::Time::timeScale = 1;
  combo = 0;
  engine::SceneManager::LoadScene("InGame");
}

void InGameManager::Exit() {
  SendAndFlush("game_exit");
  // Started again because an end screen stops this source.
  PlayFromStart(globalSource.get());
  engine::Time::timeScale = 1;
  engine::SceneManager::LoadScene("Menu");
}
