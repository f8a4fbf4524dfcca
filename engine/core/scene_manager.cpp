/*
 * Keeps scene builders by name and switches scenes in two steps: LoadScene only records a request,
 * and ProcessPendingLoad later clears the world and runs the builder. Of several requests made
 * before that, the last wins.
 */
#include "engine/core/scene_manager.h"

#include <map>

#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace engine {

namespace {
struct State {
  std::map<std::string, SceneManager::Builder> builders;
  std::string active;
  std::string pending;
  bool hasPending = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }

bool SceneManager::HasScene(const std::string& name) { return S().builders.count(name) > 0; }

std::vector<std::string> SceneManager::SceneNames() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : S().builders) names.push_back(name);
  return names;
}

void SceneManager::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return;
  }
  S().pending = name;
  S().hasPending = true;
}

const std::string& SceneManager::GetActiveSceneName() { return S().active; }

bool SceneManager::HasPendingLoad() { return S().hasPending; }

void SceneManager::ProcessPendingLoad() {
  State& s = S();
  if (!s.hasPending) return;
  // Cleared before the builder runs, so a LoadScene call made inside it stays pending for the next
  // ProcessPendingLoad.
  s.hasPending = false;
  std::string name = s.pending;
  World::ClearScene();
  // Set before building, so the builder already reads the new name.
  s.active = name;
  s.builders[name]();
}

void SceneManager::Reset() { S() = State(); }

}  // namespace engine
