#include "engine/core/world.h"

#include <algorithm>
#include <array>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
// A member of a hook's list: the component (none: a hole left while a walk runs) and its place
// in enabling order, which a hole keeps so the list stays sorted by it.
struct HookEntry {
  Component* component;
  unsigned long long order;
};

// Where a running walk of one hook's list stands: the member being called and the end of the
// members it calls (those that joined the frame meanwhile lie beyond it).
struct HookWalk {
  bool running = false;
  std::size_t at = 0, end = 0;
};

struct State {
  std::vector<std::unique_ptr<GameObject>> owned;
  std::vector<GameObject*> objects;
  std::vector<Component*> live;          // holes (nullptr) while a walk is running
  // Per frame hook, the live components not (yet) found to leave it as the default and not
  // resting, in enabling order; holes as in `live`.
  std::array<std::vector<HookEntry>, 4> hooked;  // by HookList
  std::array<HookWalk, 4> hookWalks;
  unsigned long long nextLiveOrder = 0;
  std::vector<Component*> pendingStart;
  std::vector<Ref<GameObject>> destroyObjects;
  std::vector<Ref<Component>> destroyComponents;
  int walking = 0;
  bool liveHoles = false;
};
State& S() {
  static State s;
  return s;
}

void Compact(std::vector<Component*>& v) { v.erase(std::remove(v.begin(), v.end(), nullptr), v.end()); }
void Compact(std::vector<HookEntry>& v) {
  std::erase_if(v, [](const HookEntry& e) { return !e.component; });
}

// Takes c out of v (false if it was not there): a hole while a walk is running, erased otherwise.
bool Unlist(std::vector<Component*>& v, Component* c) {
  State& s = S();
  auto it = std::find(v.begin(), v.end(), c);
  if (it == v.end()) return false;
  if (s.walking > 0) {
    *it = nullptr;
    s.liveHoles = true;
  } else {
    v.erase(it);
  }
  return true;
}

// The same for a hook's list, found by its place in enabling order.
void Unlist(std::vector<HookEntry>& v, Component* c, unsigned long long order) {
  State& s = S();
  auto it = std::lower_bound(v.begin(), v.end(), order,
                             [](const HookEntry& e, unsigned long long o) { return e.order < o; });
  while (it != v.end() && it->order == order && it->component != c) ++it;
  if (it == v.end() || it->component != c) return;
  if (s.walking > 0) {
    it->component = nullptr;
    s.liveHoles = true;
  } else {
    v.erase(it);
  }
}

// Puts c back in v at its place in enabling order; a running walk of v that has not reached that
// place yet calls it in turn.
void Relist(std::vector<HookEntry>& v, HookWalk& walk, Component* c, unsigned long long order) {
  auto it = std::lower_bound(v.begin(), v.end(), order,
                             [](const HookEntry& e, unsigned long long o) { return e.order < o; });
  const std::size_t place = static_cast<std::size_t>(it - v.begin());
  v.insert(it, {c, order});
  if (!walk.running) return;
  if (place <= walk.at) ++walk.at;  // its turn has passed: the member being called moved up
  if (place <= walk.end) ++walk.end;
}
}  // namespace

// The frame hooks walked through their own lists.
enum HookList { kFixedUpdateList, kUpdateList, kLateUpdateList, kRenderObjectList, kHookListCount };

// The bit a hook's default leaves in Component::noHooks_, and marks a member in hookLists_.
unsigned char World::HookBit(int list) {
  constexpr unsigned char bits[kHookListCount] = {Component::kNoFixedUpdate, Component::kNoUpdate,
                                                  Component::kNoLateUpdate, Component::kNoRenderObject};
  return bits[list];
}

// Calls `call` on every member of one hook's list, as ForEachLive does, and drops a member whose
// call turned out to be the default (do-nothing) hook.
template <class Call>
void World::WalkHook(int list, Call call) {
  BeginWalk();
  auto& members = S().hooked[list];
  HookWalk& walk = S().hookWalks[list];
  walk = {true, 0, members.size()};
  for (; walk.at < walk.end; ++walk.at) {
    Component* c = members[walk.at].component;
    if (!c) continue;
    call(c);
    // Still at its place, the component is alive (leaving the frame or resting makes a hole
    // there; one woken before it moves it up, and walk.at with it).
    if (members[walk.at].component == c && (c->noHooks_ & HookBit(list))) {
      members[walk.at].component = nullptr;
      c->hookLists_ &= ~HookBit(list);
      S().liveHoles = true;
    }
  }
  walk.running = false;
  EndWalk();
}

const std::vector<GameObject*>& World::Objects() { return S().objects; }
std::vector<Component*>& World::LiveList() { return S().live; }

void World::BeginWalk() { ++S().walking; }

void World::EndWalk() {
  State& s = S();
  if (--s.walking == 0 && s.liveHoles) {
    Compact(s.live);
    for (auto& list : s.hooked) Compact(list);
    s.liveHoles = false;
  }
}

void World::Add(std::unique_ptr<GameObject> go) {
  S().objects.push_back(go.get());
  S().owned.push_back(std::move(go));
}

void World::Remove(GameObject* go) {
  State& s = S();
  s.objects.erase(std::remove(s.objects.begin(), s.objects.end(), go), s.objects.end());
  auto it = std::find_if(s.owned.begin(), s.owned.end(), [go](auto& p) { return p.get() == go; });
  if (it == s.owned.end()) return;
  // Taken out of the list first, so the object's destructor runs at the end of this function, when
  // neither list holds it and both can be changed again.
  std::unique_ptr<GameObject> dying = std::move(*it);
  s.owned.erase(it);
}

void World::MarkForDestroy(GameObject* go) { S().destroyObjects.emplace_back(go); }
void World::MarkForDestroy(Component* c) { S().destroyComponents.emplace_back(c); }

void World::AddLive(Component* c) {
  State& s = S();
  s.live.push_back(c);
  c->liveOrder_ = ++s.nextLiveOrder;
  c->resting_ = false;
  for (std::size_t i = 0; i < s.hooked.size(); ++i)
    if (!(c->noHooks_ & HookBit(static_cast<int>(i)))) {
      s.hooked[i].push_back({c, c->liveOrder_});
      c->hookLists_ |= HookBit(static_cast<int>(i));
    }
}

void World::RemoveLive(Component* c) {
  State& s = S();
  if (!Unlist(s.live, c)) return;
  UnlistHooks(c);
  c->resting_ = false;
  std::replace(s.pendingStart.begin(), s.pendingStart.end(), c, static_cast<Component*>(nullptr));
}

void World::UnlistHooks(Component* c) {
  State& s = S();
  for (std::size_t i = 0; i < s.hooked.size(); ++i)
    if (c->hookLists_ & HookBit(static_cast<int>(i))) Unlist(s.hooked[i], c, c->liveOrder_);
  c->hookLists_ = 0;
}

void World::Rest(Component* c) {
  if (!c->live_ || c->resting_) return;
  c->resting_ = true;
  UnlistHooks(c);
}

void World::Wake(Component* c) {
  if (!c->live_ || !c->resting_) return;
  c->resting_ = false;
  State& s = S();
  for (std::size_t i = 0; i < s.hooked.size(); ++i) {
    const unsigned char bit = HookBit(static_cast<int>(i));
    if (c->noHooks_ & bit) continue;
    Relist(s.hooked[i], s.hookWalks[i], c, c->liveOrder_);
    c->hookLists_ |= bit;
  }
}

void World::AddPendingStart(Component* c) { S().pendingStart.push_back(c); }

void World::CallPendingStarts() {
  State& s = S();
  // Index walk: a Start may bring more components alive, and they start in this call too.
  for (std::size_t i = 0; i < s.pendingStart.size(); ++i) {
    Component* c = s.pendingStart[i];
    if (!c || c->started_ || !c->isLive()) continue;
    // Set before the call, so a component queued twice still gets one Start.
    c->started_ = true;
    c->Start();
  }
  s.pendingStart.clear();
}

void World::ResumeRoutines(bool fixedPhase) {
  if (!Behaviour::AnyHasCoroutines()) return;
  World::ForEachLive([fixedPhase](Component* c) {
    if (c->HasCoroutines()) static_cast<Behaviour*>(c)->ResumeCoroutines(fixedPhase);
  });
}

void World::ApplicationFocus(bool hasFocus) {
  ForEachLive([hasFocus](Component* c) {
    if (c->started_) c->OnApplicationFocus(hasFocus);
  });
}

void World::FixedUpdate() {
  WalkHook(kFixedUpdateList, [](Component* c) {
    if (c->started_) c->FixedUpdate();
  });
}

void World::Update() {
  WalkHook(kUpdateList, [](Component* c) {
    if (c->started_) c->Update();
  });
  ResumeRoutines(false);
}

void World::LateUpdate() {
  WalkHook(kLateUpdateList, [](Component* c) {
    if (c->started_) c->LateUpdate();
  });
}

void World::OnRenderObject() {
  WalkHook(kRenderObjectList, [](Component* c) { c->OnRenderObject(); });
}

namespace {
// Calls a hook on the components of one object that `takes` accepts, walking handles: the hook
// may add or remove components or destroy the object itself.
template <class Takes>
void CallOnComponents(GameObject* go, void (Component::*hook)(), Takes takes) {
  // Shared by nested calls as a stack: if the outer call put in 3 handles, the inner one works
  // from index 3 and its resize(3) leaves the outer ones in place.
  static std::vector<Ref<Component>> walk;
  std::size_t base = walk.size();  // a hook may call this again (a camera rendering another): keep apart
  for (const auto& c : go->components()) walk.emplace_back(c.get());
  for (std::size_t i = base; i < walk.size(); ++i)
    if (Component* c = walk[i].get(); c && takes(*c)) (c->*hook)();
  walk.resize(base);
}
}  // namespace

void World::CallOnObject(GameObject* go, void (Component::*hook)()) {
  CallOnComponents(go, hook, [](const Component& c) { return c.isLive(); });
}

void World::CallVisibilityOnObject(GameObject* go, bool visible) {
  CallOnComponents(go, visible ? &Component::OnBecameVisible : &Component::OnBecameInvisible,
                   [](const Component& c) {
                     if (c.isLive()) return true;
                     return c.awoken_ && !c.destroying_ && c.ReceivesVisibilityWhileOff() &&
                            c.gameObject() && c.gameObject()->activeInHierarchy();
                   });
}

void World::EndOfFrame() {
  State& s = S();
  // Destroying may mark more objects (OnDestroy hooks); loop until none is left.
  while (!s.destroyComponents.empty() || !s.destroyObjects.empty()) {
    // Moved to a local list because OnDestroy hooks can append to the member list, which would
    // upset this loop's iterators; the clear() follows because a moved-from vector has no promised
    // content.
    auto components = std::move(s.destroyComponents);
    s.destroyComponents.clear();
    for (auto& c : components) Object::DestroyImmediate(c.get());
    auto objects = std::move(s.destroyObjects);
    s.destroyObjects.clear();
    for (auto& go : objects) Object::DestroyImmediate(go.get());
  }
}

void World::Clear() {
  State& s = S();
  while (!s.objects.empty()) {
    GameObject* root = s.objects.front()->transform()->root()->gameObject();
    Object::DestroyImmediate(root);
  }
  s.destroyObjects.clear();
  s.destroyComponents.clear();
  s.pendingStart.clear();
}

void World::ClearScene() {
  State& s = S();
  // Handles gathered first: destroying edits s.objects, and one root's hooks may destroy another
  // root before its turn.
  std::vector<Ref<GameObject>> roots;
  for (GameObject* go : s.objects)
    if (!go->transform()->parent() && !go->keptAcrossLoads()) roots.emplace_back(go);
  for (auto& r : roots) Object::DestroyImmediate(r.get());
}

}  // namespace engine

