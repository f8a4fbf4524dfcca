/*
 * Settles the folder for the player's files on first request, creates it and remembers the answer
 * until the path is set again.
 */
#include "engine/core/application.h"

#include <SDL.h>

#include <system_error>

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
