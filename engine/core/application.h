#pragma once
#include <filesystem>
#include <string>
#include <vector>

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

  // Whether the player has the program in front of them: its window has the input focus and
  // is not minimised (a browser page: its tab is shown). Headless runs always have it. The
  // platform layer reports each change; the frame loop hands the changes, in order, to every
  // started component's OnApplicationFocus right after the frame's input.
  static bool isFocused() { return focused_; }
  static void SetFocused(bool focused);
  // The changes reported since the last call, oldest first (the frame loop's).
  static std::vector<bool> TakeFocusChanges();

 private:
  static inline bool quitRequested_ = false;
  static inline bool focused_ = true;
  static inline std::vector<bool> focusChanges_;
};

}  // namespace engine
