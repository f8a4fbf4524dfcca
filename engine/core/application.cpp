#include "engine/core/application.h"

#include <SDL.h>

#include <system_error>
#include <utility>

#include "engine/core/debug.h"

namespace engine {

namespace {
std::filesystem::path dataPath;
bool resolved = false;
}  // namespace

void Application::SetPersistentDataPath(const std::filesystem::path& path) {
  dataPath = path;
  // Makes the next persistentDataPath() call create the new folder. An empty path brings back the
  // default choice.
  resolved = false;
}

void Application::SetFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  // Every change is kept: a page whose frames stop while its tab is hidden hears of the loss
  // and the return together, and the loss must still pause the match.
  focusChanges_.push_back(focused);
}

std::vector<bool> Application::TakeFocusChanges() { return std::exchange(focusChanges_, {}); }

const std::filesystem::path& Application::persistentDataPath() {
  if (resolved) return dataPath;
  // Set before the work, so a folder that cannot be created is warned about once and not on every
  // call.
  resolved = true;
  if (dataPath.empty()) {
    if (char* pref = SDL_GetPrefPath("Shadeball", "Shadeball")) {
      dataPath = pref;
      SDL_free(pref);
    } else {
      dataPath = std::filesystem::temp_directory_path() / "shadeball";
      Debug::LogWarning("no preference folder available; using " + dataPath.string());
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dataPath, ec);
  if (ec) Debug::LogWarning("cannot create the data folder " + dataPath.string() + ": " + ec.message());
  return dataPath;
}

}  // namespace engine
