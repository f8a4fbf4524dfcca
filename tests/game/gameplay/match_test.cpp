/*
 * Plays matches in the loaded InGame scene, feeding points to the manager or scripted input events
 * to the engine, running frames, and then reading end screens, selection, pause menu, sounds and
 * analytics. Time::timeScale links the tests: a paused or finished match leaves it at 0, and
 * several loops set it back to 1 by hand before the next case. The tests load a scene first, then
 * score or queue a script, and run frames so that input and focus changes take effect.
 * FinishedMatchTest builds on MatchTest and starts from a match already won, to check that nothing
 * brings it back into play.
 */
#include "in_game_fixture.h"

#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menu/pause_menu.h"
#include "lighting/manager/lighting_manager_2d.h"

using engine::GameObject;
using engine::Time;

namespace {

class MatchTest : public InGameTest {
 protected:
  bool Shows(const engine::Ref<engine::Canvas>& canvas) const { return canvas->gameObject()->activeSelf(); }
  // A marker counts as filled once its image shows the manager's scoreImg. Index 0 stands for the
  // first point, so a score of 2 fills markers 0 and 1 and leaves 2.
  bool Filled(const engine::Ref<GameObject>& marker) const {
    return marker->GetComponent<engine::Image>()->sprite == manager->scoreImg;
  }
  // Scores "1" or "2" for each character, in order.
  void Score(const std::string& points) {
    // Any character but '1' gives the point to player 2. An empty string scores nothing, which the
    // pause key test uses for a match at 0 : 0.
    for (char p : points) p == '1' ? manager->Player1Scored() : manager->Player2Scored();
  }
  GameObject* selected() const { return engine::EventSystem::current()->currentSelectedGameObject(); }
};

// Brings each match to 2 : 2, checks that it is still running, and only then adds the deciding
// point, so that a match ending one point early fails too.
TEST_F(MatchTest, TwoAllThenAPointEndsTheMatchOnTheRightScreen) {
  struct Case {
    GameMode mode;
    char last;
    bool victory;
    const char* subLabel;
  } cases[] = {
      {GameMode::SINGLEPLAYER, '1', true, "You beat the computer!"},  // single player never writes the line
      {GameMode::SINGLEPLAYER, '2', false, ""},  // the victory canvas never opens; its line stays unwritten
      {GameMode::MULTIPLAYER, '1', true, "Player 1 wins!"},
      {GameMode::MULTIPLAYER, '2', true, "Player 2 wins!"},
      {GameMode::NONE, '2', true, "Player 2 wins!"},  // no mode chosen: the two-player rule
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("mode ") + std::to_string(static_cast<int>(c.mode)) + ", last point " + c.last);
    Load(c.mode);
    Score("1212");
    RunFrames(2);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Shows(manager->victory));
    EXPECT_FALSE(Shows(manager->gameOver));
    for (auto* markers : {&manager->player1ScoreUI, &manager->player2ScoreUI}) {
      EXPECT_TRUE(Filled((*markers)[0]));
      EXPECT_TRUE(Filled((*markers)[1]));
      EXPECT_FALSE(Filled((*markers)[2]));
    }

    Score(std::string(1, c.last));
    EXPECT_TRUE(Filled(c.last == '1' ? manager->player1ScoreUI[2] : manager->player2ScoreUI[2]));
    EXPECT_EQ(Shows(manager->victory), c.victory);
    EXPECT_EQ(Shows(manager->gameOver), !c.victory);
    EXPECT_EQ(Time::timeScale, 0);
    // The end screen must hand the selection to its own button, or a pad or keyboard would have
    // nothing to act on while time stands still.
    EXPECT_EQ(selected(), (c.victory ? manager->selectBtnVictory : manager->selectBtnGameOver).get());
    EXPECT_TRUE((c.victory ? manager->victorySound : manager->gameOverSound)->isPlaying());
    EXPECT_FALSE(manager->globalSource->isPlaying()) << "the music stops";
    // The points 1, 2, 1, 2, 1 give a combo of 3, so player 2's points in between do not reset it;
    // ending on a 2 leaves it at 2.
    EXPECT_EQ(manager->combo, c.last == '1' ? 3 : 2);
    // Only the last two events are compared, so events left by an earlier case would not matter.
    // The size check comes first because size() - 2 would wrap around on a shorter list.
    auto events = AnalyticsEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "game_started");
    EXPECT_EQ(events.back(), "game_finished");

    RunFrames(30);  // the end screen stays: nothing moves at time scale 0
    EXPECT_EQ(Shows(manager->victory), c.victory);
    EXPECT_EQ(manager->victorySubLabel->text, c.subLabel);
    EXPECT_EQ(AnalyticsEvents().back(), "game_finished");
    // The scale is static and the finished match left it at 0, so it is set back before the next
    // case.
    Time::timeScale = 1;
  }
}

// In "22122" player 2 has three points after the fourth character, so the fifth point reaches a
// match that is already over.
TEST_F(MatchTest, PauseKeyOpensThePauseMenuOnlyBeforeThreePoints) {
  struct Case {
    const char* points;
    engine::KeyCode key;
    bool opens;
  } cases[] = {
      {"", engine::KeyCode::Escape, true},
      {"1122", engine::KeyCode::Joystick1Button7, true},
      {"111", engine::KeyCode::Escape, false},
      {"22122", engine::KeyCode::Joystick1Button7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    Load(GameMode::SINGLEPLAYER);
    Score(c.points);
    // Read after the scoring: 1 in a running match, 0 in a finished one. A refused key must leave
    // that value as it was.
    float scaleBefore = Time::timeScale;
    Play({{1, Key(c.key, true)}, {2, Key(c.key, false)}});
    RunFrames(3);
    EXPECT_EQ(manager->pauseMenu->IsActive(), c.opens);
    EXPECT_EQ(Time::timeScale, c.opens ? 0 : scaleBefore);
    if (!c.opens) {
      EXPECT_TRUE(Shows(manager->victory) || Shows(manager->gameOver)) << "the end screen stays";
    }
    Time::timeScale = 1;
  }
}

TEST_F(MatchTest, WhileThePauseMenuIsActiveTheKeyIsItsOwn) {
  Load(GameMode::MULTIPLAYER);
  manager->Pause();
  ASSERT_TRUE(manager->pauseMenu->IsVisible());
  Play({{1, Key(engine::KeyCode::Escape, true)}, {2, Key(engine::KeyCode::Escape, false)}});
  RunFrames(2);
  // The menu resumed into its countdown; the manager did not open it again.
  EXPECT_FALSE(manager->pauseMenu->IsVisible());
  // Active but not visible is the state of a running countdown, and its first value, 3, shows that
  // the key was handled once.
  EXPECT_TRUE(manager->pauseMenu->IsActive());
  EXPECT_EQ(manager->pauseMenu->counterVal, 3);
}

// The window losing the player's attention (focus lost, minimised; a hidden browser tab) is the
// engine's focus change, which the frame hands to the match.
TEST_F(MatchTest, LosingFocusPausesAMatchInPlayAndComingBackLeavesTheMenuUp) {
  struct Case {
    const char* name;
    // This is a plain function pointer, so the lambdas below can capture nothing and get the
    // manager as an argument.
    void (*before)(InGameManager*);
  } cases[] = {
      {"playing", [](InGameManager*) {}},
      {"menu already up", [](InGameManager* m) { m->Pause(); }},
      {"counting down", [](InGameManager* m) { m->Pause(); m->pauseMenu->Resume(); }},
      {"after Go!", [](InGameManager* m) {
         // Waits until time moves again. The menu is then at "Go!" and still active though no
         // longer visible, a state that a check of the time scale alone would take for ordinary
         // play.
         m->Pause();
         m->pauseMenu->Resume();
         while (Time::timeScale == 0) RunFrames(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(GameMode::SINGLEPLAYER);
    c.before(manager);
    engine::Application::SetFocused(false);
    RunFrames(1);
    EXPECT_TRUE(manager->pauseMenu->IsVisible());
    // Here -1 means that no countdown is running. One already under way has to be called off, or
    // it would set the match going again while the player is away.
    EXPECT_EQ(manager->pauseMenu->counterVal, -1);
    EXPECT_EQ(Time::timeScale, 0);
    engine::Application::SetFocused(true);
    RunFrames(200);  // longer than a countdown: none runs
    EXPECT_TRUE(manager->pauseMenu->IsVisible());
    EXPECT_EQ(Time::timeScale, 0);
    Time::timeScale = 1;
  }
}

TEST_F(MatchTest, StickHeldWhilePressingStartStillHighlightsAPauseMenuControl) {
  using Type = engine::InputEvent::Type;
  auto pad = [](Type type, int index, float value = 0) {
    engine::InputEvent e;
    e.type = type;
    e.id = 1;
    e.index = index;
    e.value = value;
    e.name = "Wireless Controller";
    return e;
  };
  for (float stickY : {1.0f, -1.0f}) {
    SCOPED_TRACE(stickY);
    Load(GameMode::SINGLEPLAYER);
    // The stick is pushed at frame 2 and Start follows at frame 30, so the stick is already held
    // when the menu opens. Button 7 is the same one the key tests send as Joystick1Button7.
    Play({{1, pad(Type::PadConnect, 0)}, {2, pad(Type::PadAxis, 1, stickY)}, {30, pad(Type::PadButtonDown, 7)},
          {32, pad(Type::PadButtonUp, 7)}});
    RunFrames(40);
    ASSERT_TRUE(manager->pauseMenu->IsVisible());
    GameObject* chosen = selected();
    ASSERT_NE(chosen, nullptr) << "no control highlighted";
    EXPECT_TRUE(chosen->transform()->IsChildOf(manager->pauseMenu->transform())) << chosen->name;
    RunFrames(60);  // held past the repeat delay
    // A stick held since before the menu opened must not count as a move, even when it would
    // repeat; the first control keeps the selection until the stick is let go.
    EXPECT_EQ(selected(), manager->pauseMenu->resumeFirstBtn.get());
    // Let go and push again: the selection moves among the menu's controls only.
    Play({{1, pad(Type::PadAxis, 1, 0)}, {3, pad(Type::PadAxis, 1, stickY)}, {5, pad(Type::PadAxis, 1, 0)},
          {7, pad(Type::PadAxis, 1, stickY)}, {9, pad(Type::PadAxis, 1, 0)}});
    RunFrames(10);
    chosen = selected();
    ASSERT_NE(chosen, nullptr) << "no control highlighted";
    EXPECT_TRUE(chosen->transform()->IsChildOf(manager->pauseMenu->transform())) << chosen->name;
    Time::timeScale = 1;
    // Clears the connected pad and its stick position before the other direction is tried, then
    // sets up the engine's input and the game's again.
    engine::Input::Reset();
    engine::Input::Install();
    InstallGameInput();
  }
}

TEST_F(MatchTest, LightingSitsOutTheFirstFrameAndEveryWidthChange) {
  GlobalGameState::gGameMode = GameMode::SINGLEPLAYER;
  // Loaded by hand so that the first RunFrames below is the match's very first frame. LoadScene
  // only requests the scene, and ProcessPendingLoad carries it out before Find looks for the
  // manager.
  engine::SceneManager::LoadScene("InGame");
  engine::SceneManager::ProcessPendingLoad();
  manager = Find("InGameManager")->GetComponent<InGameManager>();
  LightingManager2D* lighting = manager->lightingManager2D.get();
  ASSERT_NE(lighting, nullptr);
  struct Step {
    int width, height;
    bool disabled;
  } steps[] = {
      {1280, 720, true},   // first frame of the match
      {1280, 720, false},  // the next frame switches it back on
      {1280, 600, false},  // a height change alone does not
      {1024, 600, true},   // a width change does
      {1024, 600, false},
  };
  // The order of the steps matters, as each is judged against the width left by the one before:
  // 1280 to 1280 leaves lighting on, 1280 to 1024 switches it off for one frame.
  for (const Step& s : steps) {
    engine::Screen::SetResolution(s.width, s.height, false);
    RunFrames(1);
    EXPECT_EQ(lighting->disableEngine, s.disabled) << s.width << "x" << s.height;
  }
  EXPECT_EQ(manager->lastScreenWidth, 1024);
}

TEST_F(MatchTest, RestartGivesAFreshMatchAtTimeScaleOne) {
  Load(GameMode::SINGLEPLAYER);
  Score("222");
  ASSERT_EQ(Time::timeScale, 0);
  // A Ref tests false once its object is destroyed, so the old manager can still be asked about
  // after the rebuild. The remaining checks go through `fresh`, since the old one is gone.
  engine::Ref<InGameManager> old = manager;
  manager->Restart();
  RunFrames(2);
  auto* fresh = Find("InGameManager")->GetComponent<InGameManager>();
  EXPECT_FALSE(old) << "the scene was rebuilt";
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(fresh->player1Score, 0);
  EXPECT_EQ(fresh->player2Score, 0);
  EXPECT_EQ(fresh->combo, 0);
  EXPECT_FALSE(fresh->gameOver->gameObject()->activeSelf());
  EXPECT_TRUE(fresh->globalSource->isPlaying()) << "the music plays again";
  // The whole list is compared: restarting a finished match must not report a second finish.
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"game_started", "game_finished", "game_started"}));
}

TEST_F(MatchTest, OneBackgroundVariantIsShownPerMatch) {
  Load(GameMode::SINGLEPLAYER);
  // With fewer than two variants, a count of one shown would not prove that the others are hidden.
  ASSERT_GE(manager->backgrounds.size(), 2u);
  int shown = 0;
  for (auto& bg : manager->backgrounds) shown += bg->activeSelf();
  EXPECT_EQ(shown, 1);
}

TEST_F(MatchTest, UnwritableDataFolderIsAWarningAndPlayGoesOn) {
  // A regular file sits where a parent folder is needed, so the data folder below it cannot be
  // created. Path and log capture are set before Load so that the start event meets them too.
  WriteFile(dataDir / "blocker", "not a folder");
  engine::Application::SetPersistentDataPath(dataDir / "blocker" / "data");
  engine::LogCapture log;
  Load(GameMode::SINGLEPLAYER);
  Score("111");
  EXPECT_TRUE(Shows(manager->victory));
  EXPECT_GE(log.CountContaining("analytics: cannot append"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(MatchTest, AnUnattendedSinglePlayerMatchEndsAndStaysEnded) {
  Load(GameMode::SINGLEPLAYER);
  int frames = 0;
  // A time scale of 0 is the sign that the match has ended. The cap keeps a match without an end
  // from hanging the test; at 60 frames a second it is about 333 seconds of play.
  while (Time::timeScale != 0 && frames < 20000) {
    RunFrames(1);
    ++frames;
  }
  ASSERT_LT(frames, 20000) << "nobody reached 3 points";
  EXPECT_TRUE(manager->player1Score == 3 || manager->player2Score == 3);
  bool won = manager->player1Score == 3;
  RunFrames(300);
  EXPECT_EQ(Shows(manager->victory), won);
  EXPECT_EQ(Shows(manager->gameOver), !won);
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"game_started", "game_finished"}));
}

}  // namespace

namespace {

class FinishedMatchTest : public MatchTest {
 protected:
  // Ends a two-player match at 2 : 3, with the victory screen up.
  void Finish() {
    Load(GameMode::MULTIPLAYER);
    Score("12122");
    // A failed ASSERT leaves only this helper, not the calling test, whose later checks then still
    // run.
    ASSERT_TRUE(Shows(manager->victory));
  }
  void ExpectStillEnded() {
    EXPECT_FALSE(manager->pauseMenu->IsActive());
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(Shows(manager->victory));
    EXPECT_EQ(selected(), manager->selectBtnVictory.get());
  }
};

TEST_F(FinishedMatchTest, NoControlOrKeyPausesAFinishedMatch) {
  using engine::KeyCode;
  using Type = engine::InputEvent::Type;
  auto pad = [](Type type, int index, float value = 0) {
    engine::InputEvent e;
    e.type = type;
    e.id = 1;
    e.index = index;
    e.value = value;
    e.name = "Wireless Controller";
    return e;
  };
  constexpr int kDpadY = 7;
  struct Case {
    const char* name;
    std::vector<At> script;
  } cases[] = {
      // Up from Restart led to the HUD's pause control, and Return or A on it paused.
      {"arrow up", {{1, Key(KeyCode::UpArrow, true)}, {3, Key(KeyCode::UpArrow, false)}}},
      {"pad up", {{1, pad(Type::PadConnect, 0)}, {2, pad(Type::PadAxis, kDpadY, 1)}, {4, pad(Type::PadAxis, kDpadY, 0)}}},
      {"Escape", {{1, Key(KeyCode::Escape, true)}, {3, Key(KeyCode::Escape, false)}}},
      {"the pad's Start", {{1, Key(KeyCode::Joystick1Button7, true)}, {3, Key(KeyCode::Joystick1Button7, false)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Finish();
    Play(c.script);
    RunFrames(6);
    ExpectStillEnded();
    // Calls the action directly, so the refusal has to lie in Pause itself and not merely in the
    // button being out of reach.
    manager->Pause();  // the HUD control's own action
    RunFrames(2);
    ExpectStillEnded();
    engine::Input::Reset();
    engine::Input::Install();
    InstallGameInput();
  }
}

TEST_F(FinishedMatchTest, LosingFocusLeavesAFinishedMatchOnItsEndScreen) {
  Finish();
  engine::Application::SetFocused(false);
  RunFrames(2);
  engine::Application::SetFocused(true);
  RunFrames(2);
  ExpectStillEnded();
}

TEST_F(FinishedMatchTest, ThePauseControlIsOutOfReachOnceTheMatchIsOver) {
  Finish();
  GameObject* pause = Find("HUD")->transform()->Find("Pause")->gameObject();
  // Checks the whole chain of parents, so hiding either the control or an object above it is
  // enough.
  EXPECT_FALSE(pause->activeInHierarchy());
  auto* restart = manager->selectBtnVictory->GetComponent<engine::Selectable>();
  // Down is left out because it does move the selection, as the next test shows.
  for (auto dir : {engine::MoveDirection::Up, engine::MoveDirection::Left, engine::MoveDirection::Right}) {
    engine::Selectable* next = restart->FindSelectableOnMove(dir);
    // No neighbour at all is fine. The message is built only when the check fails, which takes a
    // non-null `next`, so a null one is not followed.
    EXPECT_TRUE(!next || next->gameObject()->transform()->IsChildOf(manager->victory->transform()))
        << "a move leaves the end screen for " << next->gameObject()->name;
  }
}

TEST_F(FinishedMatchTest, AKeyHeldThroughTheFinalPointDoesNotMoveTheSelection) {
  for (engine::KeyCode held : {engine::KeyCode::UpArrow, engine::KeyCode::DownArrow}) {
    SCOPED_TRACE(std::string(engine::KeyCodeName(held)));
    Load(GameMode::MULTIPLAYER);
    Score("1212");
    // The key goes down while the match is at 2 : 2 and is not released, so it is still held when
    // the end screen takes the selection.
    Play({{1, Key(held, true)}});
    RunFrames(10);  // player 2 moves with the arrows
    Score("2");
    ASSERT_TRUE(Shows(manager->victory));
    RunFrames(60);  // past the repeat delay
    ExpectStillEnded();
    // Let go and press again: now the selection moves.
    Play({{1, Key(held, false)}, {3, Key(engine::KeyCode::DownArrow, true)}, {5, Key(engine::KeyCode::DownArrow, false)}});
    RunFrames(6);
    EXPECT_NE(selected(), manager->selectBtnVictory.get());
    Time::timeScale = 1;
  }
}

TEST_F(FinishedMatchTest, APointDuringTheLastSecondOfTheCountdownEndsItAndThePauseKeyStaysDead) {
  Load(GameMode::MULTIPLAYER);
  Score("1212");
  manager->Pause();
  // Resume only starts the countdown. Time runs again from "Go!" while the menu stays active a
  // little longer, and a point can fall in that gap.
  manager->pauseMenu->Resume();
  while (Time::timeScale == 0) RunFrames(1);  // "Go!"
  ASSERT_TRUE(manager->pauseMenu->IsActive());
  Score("1");
  EXPECT_FALSE(manager->pauseMenu->IsActive()) << "the countdown ends with the match";
  EXPECT_EQ(manager->pauseMenu->cooldownCounter->text, "");
  Play({{1, Key(engine::KeyCode::Escape, true)}, {3, Key(engine::KeyCode::Escape, false)}});
  // Runs on long enough for a leftover countdown step to show itself by changing the menu or the
  // time scale.
  RunFrames(150);
  EXPECT_FALSE(manager->pauseMenu->IsActive());
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_TRUE(Shows(manager->victory));
}

}  // namespace
