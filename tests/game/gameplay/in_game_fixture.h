/*
 * Runs the real match scene for tests and lets them reach its manager, paddles and ball. Load
 * picks the mode, builds the scene and runs one frame; until then manager is null, and ball()
 * needs it. Play turns frame offsets into a script of input events, which later RunFrames calls
 * feed to the game. What the game reports is read back from the analytics file in the test's data
 * folder.
 */
#pragma once
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/screen.h"
#include "game/gameplay/ball.h"
#include "game/gameplay/global_game_state.h"
#include "game/gameplay/in_game_manager.h"
#include "game/gameplay/paddle.h"
#include "game/scenes/scenes.h"
#include "game/services/analytics/analytics.h"
#include "game/services/game_input.h"

// The real "InGame" scene at 60 frames a second, with physics, the game's input axes and
// scripted input; nothing is drawn.
class InGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Time::UseFixedFrameTime(1.0 / 60);
    engine::Physics2D::Install();
    engine::Input::Reset();
    engine::InputScript::Clear();
    engine::Input::Install();
    InstallGameInput();
    engine::Screen::SetResolution(1280, 720, false);
    // A fixed seed makes the random choices of a match repeat from run to run.
    engine::Random::InitState(1);
    Analytics::SetEndpoint("");
    RegisterScenes();
  }
  void TearDown() override {
    engine::InputScript::Clear();
    engine::Input::Reset();
    Analytics::Shutdown();
    GameTest::TearDown();
    // The modes and the time scale are global and outlive the scene, so a finished or paused match
    // would otherwise leak into the next test.
    GlobalGameState::gGameMode = GameMode::NONE;
    GlobalGameState::gInputMode = InputMode::NONE;
    engine::Time::timeScale = 1;
  }

  // Loads the match in `mode` and runs its first frame.
  void Load(GameMode mode) {
    // The mode is set before the scene is built, so the match's objects find it from their first
    // moment.
    GlobalGameState::gGameMode = mode;
    engine::SceneManager::LoadScene("InGame");
    engine::SceneManager::ProcessPendingLoad();
    manager = engine::GameObject::Find("InGameManager")->GetComponent<InGameManager>();
    RunFrames(1);
  }
  engine::GameObject* Find(const char* name) const { return engine::GameObject::Find(name); }
  Paddle* paddle(bool player1) const {
    return Find(player1 ? "Paddle Player 1" : "Paddle Player 2")->GetComponent<Paddle>();
  }
  Ball* ball() const { return manager->ball->GetComponent<Ball>(); }

  // Plays these events, each in the frame that many frames from now (1 = the next frame).
  struct At {
    int framesAhead;
    engine::InputEvent event;
  };
  static void Play(const std::vector<At>& events) {
    std::vector<engine::ScriptedInput> script;
    // With frameCount at 10, an event 1 frame ahead is scripted for frame 11. Offsets therefore
    // count from the moment of the Play call, so call it right before RunFrames.
    for (const At& a : events) script.push_back({engine::Time::frameCount + a.framesAhead, a.event});
    engine::InputScript::Use(script);
  }
  static engine::InputEvent Key(engine::KeyCode key, bool down) {
    engine::InputEvent e;
    e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
    e.key = key;
    return e;
  }
  static engine::InputEvent Touch(engine::InputEvent::Type type, int finger, engine::Vector2 at) {
    engine::InputEvent e;
    e.type = type;
    e.id = finger;
    e.position = at;
    return e;
  }
  // The events of the analytics file, in order.
  std::vector<std::string> AnalyticsEvents() const {
    std::vector<std::string> out;
    std::istringstream lines(ReadFile(dataDir / Analytics::kFileName));
    // Each line is one JSON object. A missing file reads as no text and gives an empty list, while
    // a malformed line throws.
    for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::json::parse(line)["event"]);
    return out;
  }

  InGameManager* manager = nullptr;
};
