#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Scenes are built by code: a builder registered under a name creates the scene's objects.
class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void RegisterScene(const std::string& name, Builder builder);
  static bool HasScene(const std::string& name);
  // The names of the registered scenes, in alphabetical order.
  static std::vector<std::string> SceneNames();
  // Takes effect at the end of the frame; an unknown name is an error line and changes nothing.
  static void LoadScene(const std::string& name);
  static const std::string& GetActiveSceneName();
  // Runs a pending load: destroys the old scene's objects (except those kept) and builds the new one.
  static void ProcessPendingLoad();
  static bool HasPendingLoad();
  // Forgets every registered scene and the active name (tests).
  static void Reset();
};

}  // namespace engine
