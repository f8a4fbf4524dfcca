/*
 * Checks scene loading, the frame clock and its fixed steps, phase hooks, seeded random draws and
 * transform arithmetic. Scene and clock tests set up `SceneManager` or the static fields of
 * `Time`, run whole frames through `PlayerLoop` and then look at the world, a step counter or the
 * log. Those settings are shared state, so tests that loop over cases call Reset() before each
 * one. The random and transform tests run no frames and compare returned values directly.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/random.h"

using namespace engine;

namespace {

class SceneTest : public CoreTest {};

TEST_F(SceneTest, LoadReplacesTheSceneAtEndOfFrameAndKeepsMarkedObjects) {
  // The callback makes the scene's objects when the scene is loaded, not when it is registered.
  SceneManager::RegisterScene("One", [] { GameObject::Create("fromOne"); });
  SceneManager::RegisterScene("Two", [] { GameObject::Create("fromTwo"); });
  SceneManager::LoadScene("One");
  PlayerLoop::RunFrame();
  ASSERT_NE(GameObject::Find("fromOne"), nullptr);
  auto* kept = GameObject::Create("kept");
  auto* keptChild = GameObject::Create("keptChild");
  keptChild->transform()->SetParent(kept->transform());
  // Only the parent is marked; its child must survive the load by belonging to it.
  Object::DontDestroyOnLoad(kept);
  // A Ref reads as none once its object is destroyed, where a raw pointer would dangle.
  Ref<GameObject> one(GameObject::Find("fromOne"));

  SceneManager::LoadScene("Two");
  EXPECT_TRUE(one);  // not before the frame ends
  PlayerLoop::RunFrame();
  EXPECT_FALSE(one);
  EXPECT_NE(GameObject::Find("fromTwo"), nullptr);
  EXPECT_NE(GameObject::Find("kept"), nullptr);
  EXPECT_NE(GameObject::Find("keptChild"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Two");
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
  SceneManager::RegisterScene("One", [] { GameObject::Create("fromOne"); });
  SceneManager::LoadScene("One");
  PlayerLoop::RunFrame();
  LogCapture log;
  SceneManager::LoadScene("Nowhere");
  PlayerLoop::RunFrame();
  // Counted over the call and the frame after it, so the failed request may not be reported a
  // second time at the end of the frame.
  EXPECT_EQ(log.Count(LogType::Error), 1);
  EXPECT_TRUE(log.Contains("Nowhere"));
  EXPECT_NE(GameObject::Find("fromOne"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "One");
}

class FixedCounter : public Behaviour {
 public:
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};

TEST_F(SceneTest, FixedStepsFollowScaledTime) {
  struct Case {
    double frame;
    float scale;
    int frames;
    int expectedSteps;
  };
  // Steps are frame time × scale × frames / 0.02 s. For example 0.01 × 1 × 10 = 0.1 s gives 5
  // steps, and 0.02 × 0.5 × 10 gives 5 as well.
  for (Case c : {Case{0.02, 1, 10, 10}, Case{0.01, 1, 10, 5}, Case{0.04, 1, 5, 10}, Case{0.02, 0.5f, 10, 5},
                 Case{0.02, 0, 10, 0}}) {
    Reset();
    Time::UseFixedFrameTime(c.frame);
    Time::timeScale = c.scale;
    auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
    for (int i = 0; i < c.frames; ++i) PlayerLoop::RunFrame();
    EXPECT_EQ(counter->fixed, c.expectedSteps) << "frame " << c.frame << " scale " << c.scale;
  }
}

TEST_F(SceneTest, TimeScaleZeroStopsScaledTimeOnly) {
  Time::UseFixedFrameTime(0.05);
  PlayerLoop::RunFrame();
  Time::timeScale = 0;
  // Taken after one frame at normal scale, so the clock is compared with a value it reached by
  // running.
  float scaled = Time::time;
  float real = Time::realtimeSinceStartup();
  float unscaled = Time::unscaledTime;
  for (int i = 0; i < 20; ++i) PlayerLoop::RunFrame();
  EXPECT_EQ(Time::time, scaled);
  EXPECT_EQ(Time::deltaTime, 0.0f);
  // 20 frames of 0.05 s add up to 1 s on the real and unscaled clocks.
  EXPECT_NEAR(Time::realtimeSinceStartup() - real, 1.0f, 1e-4);
  EXPECT_NEAR(Time::unscaledTime - unscaled, 1.0f, 1e-4);
  EXPECT_NEAR(Time::unscaledDeltaTime, 0.05f, 1e-6);
}

TEST_F(SceneTest, AbsurdTimeSettingsWarnAndKeepTheFrameShort) {
  const float nan = std::nanf("");
  struct Case {
    float scale, fixedDelta;
    int maxSteps;  // over the 10 frames of 20 ms
    float scaleAfter;
  };
  // A NaN or negative scale becomes 0, so no steps run, and 1e30 becomes 100. At that scale a 20
  // ms frame covers 2 s, or 100 steps of 0.02 s, hence at most 1000 in 10 frames. A tiny fixed
  // step has the same limit, and a NaN one may give no more than a step a frame.
  for (Case c : {Case{nan, 0.02f, 0, 0}, Case{-2, 0.02f, 0, 0}, Case{1e30f, 0.02f, 1000, 100},
                 Case{1, 1e-30f, 1000, 1}, Case{1, nan, 10, 1}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " fixed " << c.fixedDelta);
    Reset();
    LogCapture log;
    Time::timeScale = c.scale;
    Time::fixedDeltaTime = c.fixedDelta;
    auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
    for (int i = 0; i < 10; ++i) PlayerLoop::RunFrame();
    EXPECT_LE(counter->fixed, c.maxSteps);
    // One warning for all ten frames: a bad setting must not be reported again every frame.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_EQ(Time::timeScale, c.scaleAfter);
    // A single NaN or infinite delta added to the clock would stay in it for good.
    EXPECT_TRUE(std::isfinite(Time::time));
  }
}

TEST_F(SceneTest, HooksMayAddAndRemoveHooksWhileTheirPhaseRuns) {
  std::vector<std::string> ran;
  int added = 0;
  int self = 0;
  // The hook captures `self` by reference because the id is known only after AddHook returns; it
  // is read later, when the frame runs.
  self = PlayerLoop::AddHook(LoopPhase::Input, [&] {
    ran.push_back("first");
    // Enough new hooks to move any list that holds them by value.
    for (int i = 0; i < 64; ++i) added = PlayerLoop::AddHook(LoopPhase::Input, [&ran] { ran.push_back("added"); });
    // The hook removes itself while its own code is still running, so its closure has to stay
    // alive until the call returns.
    PlayerLoop::RemoveHook(self);
  });
  int second = PlayerLoop::AddHook(LoopPhase::Input, [&ran] { ran.push_back("second"); });
  PlayerLoop::RunFrame();
  // The hook after the one that changed the list still runs; hooks added meanwhile start next frame.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  ran.clear();
  PlayerLoop::RunFrame();
  // The 64 added hooks plus "second"; "first" has removed itself.
  EXPECT_EQ(ran.size(), 65u);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "first"), 0);
  PlayerLoop::RemoveHook(second);
  // `added` holds the last of 64 ids, so this loop relies on ids being handed out in sequence. The
  // hooks refer to the local `ran` and must be gone before the test returns.
  for (int id = added - 63; id <= added; ++id) PlayerLoop::RemoveHook(id);
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
  Random::InitState(7);
  bool sawMin = false, sawMaxMinusOne = false;
  // With 2000 draws from three values, missing either end by chance is practically impossible, and
  // the fixed seed makes each run the same.
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawMin |= v == 0;
    sawMaxMinusOne |= v == 2;
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    // The float range may return its upper bound; the integer range above stops one short of it.
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  EXPECT_EQ(Random::Range(5, 5), 5);  // empty range gives its start
}

TEST(RandomTest, SameSeedSameSequence) {
  Random::InitState(42);
  int a = Random::Range(0, 1000000);
  float b = Random::value();
  Random::InitState(42);
  // The draws are repeated in the same order, integer then float, since each one advances the
  // generator.
  EXPECT_EQ(Random::Range(0, 1000000), a);
  EXPECT_EQ(Random::value(), b);
}

// A seed plays the same under every C++ library (the browser build's too): the integer draws
// are the engine's own, and on this desktop the very ones GCC's distribution gives, so the
// desktop's seeded runs are what they were.
TEST(RandomTest, IntegerDrawsAreGccsUniformDistributionForEveryRange) {
  struct Case { int min, maxExclusive; };
  // Includes a range with a single value, powers of two, a width just past 2^30, and one of 2^32 -
  // 1 values, whose width does not fit in an int.
  for (Case c : {Case{0, 2}, Case{0, 3}, Case{-5, 5}, Case{0, 1000000}, Case{-2147483647 - 1, 2147483647},
                 Case{7, 8}, Case{0, 1 << 30}, Case{0, (1 << 30) + 12345}}) {
    std::mt19937 reference(99);
    // The standard distribution includes its upper bound, so the exclusive maximum is lowered by
    // one.
    std::uniform_int_distribution<int> distribution(c.min, c.maxExclusive - 1);
    Random::InitState(99);
    // A long run also shows a difference in how many raw numbers a draw uses up, as the two
    // generators would then drift apart.
    for (int i = 0; i < 500; ++i)
      ASSERT_EQ(Random::Range(c.min, c.maxExclusive), distribution(reference)) << c.min << ".." << c.maxExclusive;
  }
}

TEST(TransformTest, WorldAndLocalSpaces) {
  // This test has no fixture, so it empties the shared world itself, before and after.
  World::Clear();
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetEulerAngles({0, 0, 90});
  parent->transform()->SetLocalScale({2, 2, 1});
  // With false the child keeps its local values instead of its world place.
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->SetLocalPosition({1, 0, 0});
  Vector3 p = child->transform()->position();
  // Local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about z to (0, 2, 0), then
  // moved by the parent's position to (10, 2, 0).
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  Vector3 back = parent->transform()->InverseTransformPoint(p);
  EXPECT_NEAR(back.x, 1, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);
  EXPECT_EQ(child->transform()->lossyScale(), (Vector3{2, 2, 1}));
  child->transform()->SetEulerAngles({0, 0, -30});
  // An angle set as -30 is read back as 330.
  EXPECT_NEAR(child->transform()->eulerAngles().z, 330, 1e-3);
  // Re-parenting keeps the world place by default.
  child->transform()->SetParent(nullptr);
  EXPECT_NEAR(child->transform()->position().y, 2, 1e-5);
  World::Clear();
}

}  // namespace
