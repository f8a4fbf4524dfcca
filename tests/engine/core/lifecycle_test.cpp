#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"

using namespace engine;

namespace {

// One list for all probes, so that it also shows the order of hooks between different objects.
std::vector<std::string> calls;

// Records every hook it receives as "name:Hook".
class Probe : public Behaviour {
 public:
  // Read afresh at each hook: a label changed after AddComponent shows up in later entries only.
  std::string label = "probe";
  void Awake() override { calls.push_back(label + ":Awake"); }
  void OnEnable() override { calls.push_back(label + ":OnEnable"); }
  void Start() override { calls.push_back(label + ":Start"); }
  void Update() override { calls.push_back(label + ":Update"); }
  void LateUpdate() override { calls.push_back(label + ":LateUpdate"); }
  void OnDisable() override { calls.push_back(label + ":OnDisable"); }
  void OnDestroy() override { calls.push_back(label + ":OnDestroy"); }
};

class LateProbe : public Probe {
 public:
  // Set in the constructor because AddComponent on an active object runs Awake and OnEnable before
  // it returns; a label assigned afterwards would miss both.
  LateProbe() { label = "late"; }
};

// Adds a second probe to its object during its first Update.
class Spawner : public Behaviour {
 public:
  void Update() override {
    if (spawned) return;
    // Set before the component is added, so later frames add no further one.
    spawned = true;
    calls.push_back("spawner:Update");
    gameObject()->AddComponent<LateProbe>();
  }
  bool spawned = false;
};

class LifecycleTest : public CoreTest {
 protected:
  void SetUp() override {
    // The world is reset before the list is cleared, so hooks sent to leftover objects do not show
    // up in the new test.
    CoreTest::SetUp();
    calls.clear();
  }
};

TEST_F(LifecycleTest, AwakeAndOnEnableAtOnceStartBeforeFirstUpdate) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Probe>();
  EXPECT_EQ(calls, (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
  // Two frames, to show that Start comes once, ahead of the first Update, and is not repeated.
  PlayerLoop::RunFrame();
  PlayerLoop::RunFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"probe:Awake", "probe:OnEnable", "probe:Start", "probe:Update",
                                             "probe:LateUpdate", "probe:Update", "probe:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Spawner>();
  PlayerLoop::RunFrame();
  // The new probe wakes in the middle of the frame but gets no LateUpdate in it, although that
  // phase is still to come: its Start has to run first.
  EXPECT_EQ(calls, (std::vector<std::string>{"spawner:Update", "late:Awake", "late:OnEnable"}));
  calls.clear();
  PlayerLoop::RunFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeAndDisabledGetsNoUpdates) {
  auto* go = GameObject::Create("a");
  // Deactivated before the probe is added, so Awake and OnEnable wait for SetActive(true).
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>();
  PlayerLoop::RunFrame();
  EXPECT_TRUE(calls.empty());
  go->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
  p->SetEnabled(false);
  // Drops what enabling and disabling recorded. The empty list after the next frame then shows
  // that a disabled probe gets no Start either.
  calls.clear();
  PlayerLoop::RunFrame();
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(p->isActiveAndEnabled());
}

TEST_F(LifecycleTest, SetActiveFalseSendsOnDisableDownTheHierarchy) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  parent->AddComponent<Probe>()->label = "p";
  child->AddComponent<Probe>()->label = "c";
  // Awake and OnEnable were recorded under the default label, before the labels were assigned, and
  // do not matter here.
  calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
  // The child's own flag is untouched; it counts as inactive only through its parent.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(GameObject::Find("child"), nullptr);  // Find sees active objects only
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndHandlesReadAsNone) {
  auto* go = GameObject::Create("doomed");
  auto* p = go->AddComponent<Probe>();
  Ref<GameObject> goRef(go);
  Ref<Probe> probeRef(p);
  Object::Destroy(go);
  EXPECT_TRUE(goRef);  // still there until the frame ends
  // The raw pointers go and p are not to be used after this frame; the checks go through the Refs,
  // which read as none.
  PlayerLoop::RunFrame();
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(probeRef.get(), nullptr);
  EXPECT_EQ(calls.back(), "probe:OnDestroy");
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateTakesChildrenAndComponentsAtOnce) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  Ref<Probe> childProbe(child->AddComponent<Probe>());
  Object::DestroyImmediate(parent);
  EXPECT_FALSE(childProbe);
  // The reset world held just these two objects, so an empty list means the child went with its
  // parent, without a frame having run.
  EXPECT_TRUE(World::Objects().empty());
}

// Destroys another object from inside Update while the walk is running.
class Killer : public Behaviour {
 public:
  Ref<GameObject> victim;
  void Update() override { Object::DestroyImmediate(victim.get()); }
};

TEST_F(LifecycleTest, DestroyingAnotherObjectDuringTheUpdateWalkIsSafe) {
  auto* killerObj = GameObject::Create("killer");
  auto* victim = GameObject::Create("victim");
  victim->AddComponent<Probe>();
  killerObj->AddComponent<Killer>()->victim = victim;
  PlayerLoop::RunFrame();
  EXPECT_EQ(GameObject::Find("victim"), nullptr);
  // The Ref reads as none by now, so in this frame Killer passes a null pointer to
  // DestroyImmediate, which must be harmless.
  PlayerLoop::RunFrame();
}

TEST_F(LifecycleTest, FindByTagAndType) {
  auto* a = GameObject::Create("a");
  a->tag = "Ball";
  a->AddComponent<Probe>();
  auto* b = GameObject::Create("b");
  b->tag = "Ball";
  EXPECT_EQ(GameObject::FindWithTag("Ball"), a);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Ball").size(), 2u);
  EXPECT_EQ(FindObjectOfType<Probe>(), a->GetComponent<Probe>());
  b->AddComponent<Probe>();
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u);
  // Deactivating b takes its probe out of the type search, so the count falls from 2 to 1.
  b->SetActive(false);
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
}

// Tears its own object down from one of its hooks.
class SelfWrecker : public Probe {
 public:
  enum class Act { None, DestroySelf, DestroyObject, Deactivate };
  // Static, because Awake runs inside AddComponent, before a caller has an instance to configure.
  // Both values must be set before the component is added.
  static inline std::string hook;  // the hook that acts
  static inline Act act = Act::None;
  // The hook is recorded before acting, so its entry precedes those the act causes. Nothing may
  // touch the object after Act_, which may have destroyed it.
  void Awake() override { Probe::Awake(); Act_("Awake"); }
  void OnEnable() override { Probe::OnEnable(); Act_("OnEnable"); }
  void Start() override { Probe::Start(); Act_("Start"); }
  void OnDestroy() override { Probe::OnDestroy(); Act_("OnDestroy"); }

 private:
  void Act_(const char* now) {
    if (hook != now) return;
    // The checks after this one read only the static act, not the object that may just have gone.
    if (act == Act::DestroySelf) Object::DestroyImmediate(this);
    if (act == Act::DestroyObject) Object::DestroyImmediate(gameObject());
    if (act == Act::Deactivate) gameObject()->SetActive(false);
  }
};

TEST_F(LifecycleTest, HooksThatDestroyOrDeactivateTheirOwnObjectLeaveNothingBehind) {
  using Act = SelfWrecker::Act;
  struct Case {
    const char* hook;
    Act act;
    std::vector<std::string> calls;  // until the end of the first frame
    bool objectLives, componentLives;
  };
  // OnDisable is expected only where OnEnable came before: destroying from Awake goes straight to
  // OnDestroy. DestroySelf removes the component and leaves its object alive.
  const std::vector<Case> cases = {
      {"Awake", Act::DestroySelf, {"probe:Awake", "probe:OnDestroy"}, true, false},
      {"Awake", Act::DestroyObject, {"probe:Awake", "probe:OnDestroy"}, false, false},
      {"Awake", Act::Deactivate, {"probe:Awake"}, true, true},
      {"OnEnable", Act::DestroyObject, {"probe:Awake", "probe:OnEnable", "probe:OnDisable", "probe:OnDestroy"}, false, false},
      {"OnEnable", Act::Deactivate, {"probe:Awake", "probe:OnEnable", "probe:OnDisable"}, true, true},
      {"Start", Act::DestroySelf,
       {"probe:Awake", "probe:OnEnable", "probe:Start", "probe:OnDisable", "probe:OnDestroy"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hook) + " act " + std::to_string(static_cast<int>(c.act)));
    calls.clear();
    SelfWrecker::hook = c.hook;
    SelfWrecker::act = c.act;
    Ref<GameObject> go(GameObject::Create("wrecked"));
    Ref<SelfWrecker> wrecker(go->AddComponent<SelfWrecker>());
    // The first frame is needed for Start; the second shows that no hook is sent again.
    PlayerLoop::RunFrame();
    PlayerLoop::RunFrame();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(static_cast<bool>(go), c.objectLives);
    EXPECT_EQ(static_cast<bool>(wrecker), c.componentLives);
    if (wrecker) {
      // Deactivated from its own hook: out of the frame until the object comes back.
      EXPECT_FALSE(wrecker->isLive());
      // Without this, the OnEnable sent by the reactivation would deactivate the object again.
      SelfWrecker::act = Act::None;
      calls.clear();
      go->SetActive(true);
      // Awake is not repeated when the object comes back.
      EXPECT_EQ(calls, std::vector<std::string>{"probe:OnEnable"});
      EXPECT_TRUE(wrecker->isLive());
    }
    World::Clear();
  }
}

// Adds a component to its own object while that object is being destroyed.
class LateAdder : public Behaviour {
 public:
  void OnDestroy() override { gameObject()->AddComponent<Probe>(); }
};

TEST_F(LifecycleTest, ComponentAddedToAnObjectBeingDestroyedNeverJoinsTheFrame) {
  auto* go = GameObject::Create("dying");
  go->AddComponent<LateAdder>();
  Object::DestroyImmediate(go);
  EXPECT_TRUE(World::Objects().empty());
  // Discards whatever the added probe recorded during the destruction; only the frame that follows
  // is checked.
  calls.clear();
  PlayerLoop::RunFrame();  // the frame walks no component of the destroyed object
  EXPECT_TRUE(calls.empty());
}

// A registry of enabled members, kept the way lighting components keep theirs.
class Member : public Behaviour {
 public:
  static inline std::vector<Member*> list;
  void OnEnable() override { list.push_back(this); }
  // Also runs when an enabled member is destroyed, which keeps dangling pointers out of the list.
  void OnDisable() override { std::erase(list, this); }
};

TEST_F(LifecycleTest, RegistryOrderIsEnablingOrder) {
  Member::list.clear();
  auto* a = GameObject::Create("a")->AddComponent<Member>();
  auto* b = GameObject::Create("b")->AddComponent<Member>();
  auto* c = GameObject::Create("c")->AddComponent<Member>();
  EXPECT_EQ(Member::list, (std::vector<Member*>{a, b, c}));
  a->SetEnabled(false);
  b->gameObject()->SetActive(false);
  a->SetEnabled(true);
  b->gameObject()->SetActive(true);
  // Starting from a, b, c: disabling a and deactivating b leave c; enabling a again gives c, a,
  // and reactivating b gives c, a, b. A member that returns goes to the end.
  EXPECT_EQ(Member::list, (std::vector<Member*>{c, a, b}));
  Object::DestroyImmediate(c->gameObject());
  EXPECT_EQ(Member::list, (std::vector<Member*>{a, b}));
}

// Overrides one frame hook only; the frame loop leaves it out of the walks of the others.
class UpdateOnly : public Behaviour {
 public:
  std::string label;
  void Update() override { calls.push_back(label + ":Update"); }
};
class LateOnly : public Behaviour {
 public:
  std::string label;
  void LateUpdate() override { calls.push_back(label + ":LateUpdate"); }
};

// Each hook reaches exactly the components that have it, in enabling order, frame after frame,
// also once a component left out of a hook's walk has been switched off and on again.
TEST_F(LifecycleTest, EachFrameHookReachesTheComponentsThatHaveItInEnablingOrder) {
  auto* a = GameObject::Create("a")->AddComponent<UpdateOnly>();
  a->label = "a";
  auto* b = GameObject::Create("b")->AddComponent<LateOnly>();
  b->label = "b";
  auto* c = GameObject::Create("c")->AddComponent<Probe>();
  c->label = "c";
  calls.clear();
  PlayerLoop::RunFrame();
  PlayerLoop::RunFrame();
  const std::vector<std::string> frame = {"a:Update", "c:Update", "b:LateUpdate", "c:LateUpdate"};
  EXPECT_EQ(calls, (std::vector<std::string>{"c:Start", frame[0], frame[1], frame[2], frame[3], frame[0],
                                             frame[1], frame[2], frame[3]}));
  a->SetEnabled(false);
  b->gameObject()->SetActive(false);
  a->SetEnabled(true);
  b->gameObject()->SetActive(true);
  calls.clear();
  PlayerLoop::RunFrame();
  PlayerLoop::RunFrame();
  const std::vector<std::string> reordered = {"c:Update", "a:Update", "c:LateUpdate", "b:LateUpdate"};
  std::vector<std::string> twice = reordered;
  twice.insert(twice.end(), reordered.begin(), reordered.end());
  EXPECT_EQ(calls, twice);
  Object::DestroyImmediate(a->gameObject());
  calls.clear();
  PlayerLoop::RunFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"c:Update", "c:LateUpdate", "b:LateUpdate"}));
}

// Rests out of the frame hooks when told, and records the hooks it receives.
class Sleeper : public Probe {
 public:
  bool restInUpdate = false;
  void Update() override {
    Probe::Update();
    if (restInUpdate) RestFrameHooks();
  }
  using Component::RestFrameHooks;
  using Component::WakeFrameHooks;
};

// Wakes another component from one of its hooks.
class Waker : public Behaviour {
 public:
  std::string label;
  Sleeper* target = nullptr;
  bool inUpdate = false, inLateUpdate = false;
  void Update() override {
    calls.push_back(label + ":Update");
    if (inUpdate && target) target->WakeFrameHooks();
  }
  void LateUpdate() override {
    calls.push_back(label + ":LateUpdate");
    if (inLateUpdate && target) target->WakeFrameHooks();
  }
};

// A resting component gets no frame hooks; woken, it is back at its place in enabling order, so a
// walk that has not reached that place yet calls it, and one that has passed it does not.
TEST_F(LifecycleTest, AWokenComponentIsCalledInItsOwnTurnOfTheWalks) {
  struct Case {
    const char* name;
    bool wakerFirst, inUpdate, inLateUpdate;
    std::vector<std::string> frame;  // the calls of the frame it is woken in
  };
  const std::vector<Case> cases = {
      {"woken in Update by one before it", true, true, false, {"w:Update", "s:Update", "w:LateUpdate", "s:LateUpdate"}},
      {"woken in Update by one after it", false, true, false, {"w:Update", "s:LateUpdate", "w:LateUpdate"}},
      {"woken in LateUpdate by one before it", true, false, true, {"w:Update", "w:LateUpdate", "s:LateUpdate"}},
      {"woken in LateUpdate by one after it", false, false, true, {"w:Update", "w:LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Clear();
    Waker* waker = nullptr;
    auto addWaker = [&] {
      waker = GameObject::Create("w")->AddComponent<Waker>();
      waker->label = "w";
    };
    if (c.wakerFirst) addWaker();
    auto* sleeper = GameObject::Create("s")->AddComponent<Sleeper>();
    sleeper->label = "s";
    if (!c.wakerFirst) addWaker();
    waker->target = sleeper;
    PlayerLoop::RunFrame();
    sleeper->RestFrameHooks();
    EXPECT_TRUE(sleeper->restingFrameHooks());
    calls.clear();
    PlayerLoop::RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"w:Update", "w:LateUpdate"}));  // resting: left out
    waker->inUpdate = c.inUpdate;
    waker->inLateUpdate = c.inLateUpdate;
    calls.clear();
    PlayerLoop::RunFrame();
    EXPECT_EQ(calls, c.frame);
    waker->inUpdate = waker->inLateUpdate = false;
    calls.clear();
    PlayerLoop::RunFrame();
    const std::vector<std::string> inOrder =
        c.wakerFirst ? std::vector<std::string>{"w:Update", "s:Update", "w:LateUpdate", "s:LateUpdate"}
                     : std::vector<std::string>{"s:Update", "w:Update", "s:LateUpdate", "w:LateUpdate"};
    EXPECT_EQ(calls, inOrder);
  }
}

// Many resting at once and waking in another order still come back in enabling order; one that
// rests itself during the walk leaves at once; switching off and on brings a resting one back.
TEST_F(LifecycleTest, RestingComponentsComeBackInEnablingOrder) {
  std::vector<Sleeper*> sleepers;
  for (const char* name : {"a", "b", "c", "d"}) {
    sleepers.push_back(GameObject::Create(name)->AddComponent<Sleeper>());
    sleepers.back()->label = name;
    sleepers.back()->restInUpdate = true;
  }
  PlayerLoop::RunFrame();  // each rests in its first Update: no LateUpdate
  calls.clear();
  PlayerLoop::RunFrame();
  EXPECT_TRUE(calls.empty());
  for (Sleeper* s : sleepers) s->restInUpdate = false;
  sleepers[3]->WakeFrameHooks();
  sleepers[0]->WakeFrameHooks();
  sleepers[2]->WakeFrameHooks();
  sleepers[1]->SetEnabled(false);
  sleepers[1]->SetEnabled(true);  // back in the frame, last in enabling order, awake
  calls.clear();
  PlayerLoop::RunFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:Update", "c:Update", "d:Update", "b:Update", "a:LateUpdate",
                                             "c:LateUpdate", "d:LateUpdate", "b:LateUpdate"}));
  Object::DestroyImmediate(sleepers[2]->gameObject());
  sleepers[0]->RestFrameHooks();
  calls.clear();
  PlayerLoop::RunFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"d:Update", "b:Update", "d:LateUpdate", "b:LateUpdate"}));
}

}  // namespace
