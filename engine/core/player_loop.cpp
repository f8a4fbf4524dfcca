#include "engine/core/player_loop.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {
struct Hook {
  int id;
  LoopPhase phase;
  std::function<void()> run;
};
std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}
int nextHookId = 1;

void Run(LoopPhase phase) {
  for (auto& h : Hooks())
    if (h.phase == phase) h.run();
}
}  // namespace

int PlayerLoop::AddHook(LoopPhase phase, std::function<void()> hook) {
  int id = nextHookId++;
  Hooks().push_back({id, phase, std::move(hook)});
  return id;
}

void PlayerLoop::RemoveHook(int id) { std::erase_if(Hooks(), [id](const Hook& h) { return h.id == id; }); }

void PlayerLoop::RunFrame() {
  int fixedSteps = Time::BeginFrame();
  Run(LoopPhase::Input);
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
