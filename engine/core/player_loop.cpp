#include "engine/core/player_loop.h"

#include <deque>

#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {
struct Hook {
  int id;
  LoopPhase phase;
  std::function<void()> run;
  bool removed;
};
struct Hooks {
  std::deque<Hook> list;  // a deque: adding a hook never moves the one running
  int walking = 0;
};
Hooks& H() {
  static Hooks hooks;
  return hooks;
}
int nextHookId = 1;

// A hook may add or remove hooks: added ones run from the next walk, removed ones are
// skipped now and erased once no walk holds positions in the list.
void Run(LoopPhase phase) {
  Hooks& h = H();
  ++h.walking;
  for (std::size_t i = 0, n = h.list.size(); i < n; ++i)
    if (!h.list[i].removed && h.list[i].phase == phase) h.list[i].run();
  if (--h.walking == 0) std::erase_if(h.list, [](const Hook& hook) { return hook.removed; });
}
}  // namespace

int PlayerLoop::AddHook(LoopPhase phase, std::function<void()> hook) {
  int id = nextHookId++;
  H().list.push_back({id, phase, std::move(hook), false});
  return id;
}

void PlayerLoop::RemoveHook(int id) {
  Hooks& h = H();
  for (Hook& hook : h.list)
    if (hook.id == id) hook.removed = true;
  if (h.walking == 0) std::erase_if(h.list, [](const Hook& hook) { return hook.removed; });
}

void PlayerLoop::RunFrame() {
  int fixedSteps = Time::BeginFrame();
  Run(LoopPhase::Input);
  for (bool hasFocus : Application::TakeFocusChanges()) World::ApplicationFocus(hasFocus);
  for (int i = 0; i < fixedSteps; ++i) {
    Time::BeginFixedStep();
    World::CallPendingStarts();
    World::FixedUpdate();
    Run(LoopPhase::PhysicsStep);
    World::ResumeRoutines(true);
    Time::EndFixedStep();
  }
  World::CallPendingStarts();
  World::Update();
  World::LateUpdate();
  Run(LoopPhase::Render);
  Run(LoopPhase::Present);
  World::EndOfFrame();
  SceneManager::ProcessPendingLoad();
}

}  // namespace engine
