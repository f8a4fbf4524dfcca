#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Process-wide facts about the running program.
class Application {
 public:
  // The folder for files the player keeps (settings, analytics); created on first use.
  // SDL's preference path unless overridden (`--data-dir`).
  static const std::filesystem::path& persistentDataPath();
  static void SetPersistentDataPath(const std::filesystem::path& path);

  static inline bool isHeadless = false;
  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }
  static void ClearQuit() { quitRequested_ = false; }

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace engine
