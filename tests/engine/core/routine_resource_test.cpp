/*
 * Drives coroutines through `PlayerLoop` frames, then reads and writes small files on disk. The
 * routine tests start a coroutine on a component, run a known number of frames and compare the
 * steps the coroutine recorded, or check a flag that is set when its state is destroyed. The
 * resource tests build a small directory tree, make it the root of `Resources` and load from it by
 * relative path. The last test writes one file twice and looks at what is left in its directory.
 */
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "core_fixture.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/resources.h"

using namespace engine;

namespace {

class RoutineTest : public CoreTest {};

// Routines that log their steps in `steps`.
class Runner : public Behaviour {
 public:
  // Written by the routines through `this`, so a test can read it only while the component lives.
  std::vector<int> steps;
  bool released = false;
  // A local of the coroutine, so its destructor runs when the coroutine's state is destroyed, even
  // if the body is suspended in an endless loop. The flag must outlive the routine.
  struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
  };
  Coroutine EveryFrame() {
    Guard g{&released};
    for (int i = 0;; ++i) {
      steps.push_back(i);
      co_await WaitForNextFrame{};
    }
  }
  Coroutine FixedSteps() {
    for (int i = 0;; ++i) {
      // The first step runs inside StartCoroutine, outside a fixed step, and logs -1. Later steps
      // log 100 + i when resumed in a fixed step.
      steps.push_back(Time::inFixedTimeStep ? 100 + i : -1);
      co_await WaitForFixedUpdate{};
    }
  }
  Coroutine Realtime() {
    steps.push_back(0);
    co_await WaitForSecondsRealtime{1.0f};
    steps.push_back(1);
  }
};

TEST_F(RoutineTest, NextFrameRunsOncePerFrameAfterStartingAtOnce) {
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->StartCoroutine(r->EveryFrame());
  // StartCoroutine runs the body up to its first co_await before it returns, so step 0 is there
  // before any frame.
  EXPECT_EQ(r->steps, (std::vector<int>{0}));
  PlayerLoop::RunFrame();
  PlayerLoop::RunFrame();
  EXPECT_EQ(r->steps, (std::vector<int>{0, 1, 2}));
}

TEST_F(RoutineTest, FixedStepRoutineResumesInsideFixedSteps) {
  Time::UseFixedFrameTime(0.04);  // two fixed steps a frame
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->StartCoroutine(r->FixedSteps());
  PlayerLoop::RunFrame();
  // The start logs -1 with i = 0; the two fixed steps of the single frame then log 100 + 1 and 100
  // + 2.
  EXPECT_EQ(r->steps, (std::vector<int>{-1, 101, 102}));
}

TEST_F(RoutineTest, StoppedRoutineReleasesItsStateAndRunsNoMore) {
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  int id = r->StartCoroutine(r->EveryFrame());
  PlayerLoop::RunFrame();
  r->StopCoroutine(id);
  // Checked before the next frame: the stop itself must destroy the suspended state.
  EXPECT_TRUE(r->released);
  PlayerLoop::RunFrame();
  EXPECT_EQ(r->steps, (std::vector<int>{0, 1}));
}

TEST_F(RoutineTest, RoutineEndsWithItsObject) {
  auto* go = GameObject::Create("r");
  auto* r = go->AddComponent<Runner>();
  bool released = false;
  // The lambda captures nothing and takes the flag as a parameter, because parameters are copied
  // into the coroutine's state while captures would die with the temporary lambda. The flag is a
  // local of the test since the Runner is gone when it is read.
  r->StartCoroutine([](bool* flag) -> Coroutine {
    Runner::Guard g{flag};
    while (true) co_await WaitForNextFrame{};
  }(&released));
  Object::Destroy(go);
  PlayerLoop::RunFrame();
  EXPECT_TRUE(released);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsRoutines) {
  auto* go = GameObject::Create("r");
  auto* r = go->AddComponent<Runner>();
  r->StartCoroutine(r->EveryFrame());
  go->SetActive(false);
  // The component still exists here, only its object is inactive, so its field can be read.
  EXPECT_TRUE(r->released);
}

// Behaviours' routines come and go (ended, stopped, gone with their object); the frame still
// resumes those left, and one started after all others have ended.
TEST_F(RoutineTest, RoutinesStillResumeAfterOthersEndOrGoWithTheirObject) {
  auto* a = GameObject::Create("a")->AddComponent<Runner>();
  auto* b = GameObject::Create("b")->AddComponent<Runner>();
  auto* c = GameObject::Create("c")->AddComponent<Runner>();
  a->StartCoroutine(a->EveryFrame());
  int bid = b->StartCoroutine(b->EveryFrame());
  c->StartCoroutine(c->EveryFrame());
  // `a` dangles from here on and must not be used again.
  Object::DestroyImmediate(a->gameObject());
  b->StopCoroutine(bid);
  PlayerLoop::RunFrame();
  EXPECT_EQ(c->steps, (std::vector<int>{0, 1}));
  c->StopAllCoroutines();
  PlayerLoop::RunFrame();
  b->StartCoroutine(b->EveryFrame());
  PlayerLoop::RunFrame();
  // The first 0 is from the start that was stopped before any frame, the second 0 from the
  // restart, and the 1 from the frame after it.
  EXPECT_EQ(b->steps, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(c->steps, (std::vector<int>{0, 1}));
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
  Time::UseFixedFrameTime(0.25);
  Time::timeScale = 0;
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  PlayerLoop::RunFrame();
  r->StartCoroutine(r->Realtime());
  // Three frames of 0.25 s make 0.75 s, short of the 1 s wait; the fourth reaches it, although
  // scaled time stands still.
  for (int i = 0; i < 3; ++i) PlayerLoop::RunFrame();
  EXPECT_EQ(r->steps, (std::vector<int>{0}));
  PlayerLoop::RunFrame();
  EXPECT_EQ(r->steps, (std::vector<int>{0, 1}));
}

// Starts a routine from one frame phase, once, in frame 2; the routine notes the frame of each step.
class PhaseStarter : public Behaviour {
 public:
  enum class Phase { Start, FixedUpdate, Update, LateUpdate } phase = Phase::Update;
  bool realtimeWait = false;  // waits 0 real seconds instead of the next frame
  std::vector<int> frames;

  void Start() override { From(Phase::Start); }
  void FixedUpdate() override { From(Phase::FixedUpdate); }
  void Update() override { From(Phase::Update); }
  void LateUpdate() override { From(Phase::LateUpdate); }

 private:
  void From(Phase p) {
    // Steps() records a frame before its first wait, so `frames` is no longer empty once a routine
    // has started. That keeps a hook called again in frame 2 from starting another.
    if (p == phase && frames.empty() && Time::frameCount == 2) StartCoroutine(Steps());
  }
  Coroutine Steps() {
    for (;;) {
      frames.push_back(Time::frameCount);
      if (realtimeWait) co_await WaitForSecondsRealtime{0};
      else co_await WaitForNextFrame{};
    }
  }
};

TEST_F(RoutineTest, FirstWaitForTheNextFrameEndsInTheNextFrameWhateverPhaseStartedIt) {
  using Phase = PhaseStarter::Phase;
  struct Case {
    Phase phase;
    bool realtimeWait;
  };
  const Case cases[] = {{Phase::Start, false},      {Phase::FixedUpdate, false}, {Phase::Update, false},
                        {Phase::LateUpdate, false}, {Phase::Update, true}};
  for (const Case& c : cases) {
    // PhaseStarter acts only when frameCount is 2, so each case needs the count set back; the
    // single frame below is then frame 1.
    Reset();
    PlayerLoop::RunFrame();
    auto* go = GameObject::Create("starter");
    go->SetActive(false);
    auto* starter = go->AddComponent<PhaseStarter>();
    starter->phase = c.phase;
    starter->realtimeWait = c.realtimeWait;
    go->SetActive(true);  // Start comes in frame 2
    for (int i = 0; i < 3; ++i) PlayerLoop::RunFrame();
    // One entry a frame. A routine started early in frame 2 and resumed later in that same frame
    // would give 2, 2, 3 instead. The zero-second real wait has to hold until the next frame too.
    EXPECT_EQ(starter->frames, (std::vector<int>{2, 3, 4})) << static_cast<int>(c.phase) << " " << c.realtimeWait;
  }
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    root = std::filesystem::temp_directory_path() / ("shadeball_res_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Languages");
    std::ofstream(root / "Languages" / "table.json") << R"({"items":[]})";
    std::ofstream(root / "broken.json") << "{not json";
    // Lies one level above the root, where the climbing paths of the refusal test lead.
    std::ofstream(root.parent_path() / "outside.txt") << "secret";
    Resources::SetRoot(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  std::filesystem::path root;
};

TEST_F(ResourcesTest, LoadsTextAndJsonByPathWithoutExtension) {
  auto json = Resources::LoadJson("Languages/table");
  // ASSERT ends the test here on an empty result, before the next line dereferences it.
  ASSERT_TRUE(json);
  EXPECT_TRUE(json->contains("items"));
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRoot) {
  // An absolute path, a direct climb, a climb through a directory that exists and one through a
  // directory `a` that does not.
  for (std::string path : {"/etc/passwd", "../outside.txt", "Languages/../../outside.txt", "a/../../outside"}) {
    // A fresh capture for each path, so the count of one error applies to that path alone.
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText(path)) << path;
    EXPECT_EQ(log.Count(LogType::Error), 1) << path;
    EXPECT_TRUE(log.Contains("refused")) << path;
  }
}

TEST_F(ResourcesTest, MissingAndBrokenFilesAreErrorsNotCrashes) {
  LogCapture log;
  EXPECT_FALSE(Resources::LoadJson("Languages/none"));
  EXPECT_FALSE(Resources::LoadJson("broken"));
  // One error for each load: the first file does not exist, the second exists but does not parse.
  EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST(AtomicWriteTest, ReplacesTheFileWhole) {
  auto dir = std::filesystem::temp_directory_path() / ("shadeball_atomic_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "settings.json";
  ASSERT_TRUE(WriteAllTextAtomic(file, "old"));
  // The second write meets an existing file and must replace its content, not append to it or
  // fail.
  ASSERT_TRUE(WriteAllTextAtomic(file, "new"));
  EXPECT_EQ(ReadAllText(file), "new");
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.tmp"));
  // The parent directory does not exist; the write reports false instead of creating it.
  EXPECT_FALSE(WriteAllTextAtomic(dir / "missing" / "x.json", "data"));
  std::filesystem::remove_all(dir);
}

}  // namespace
