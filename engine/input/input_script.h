#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

struct ScriptedInput {
  int frame = 0;  // the frame (Time::frameCount, the first frame is 1) the event belongs to
  InputEvent event;
};

// Input recorded as text, one event per line (the format is in the README); `#` starts a
// comment to the end of the line, and blank lines are skipped. It feeds the same state as SDL
// events, for headless runs and tests.
class InputScript {
 public:
  // A larger script is refused (a long recorded session is a few megabytes).
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;
  // The events of a script in file order; none on the first bad line, with `error` set to
  // "FILE:LINE: what is wrong".
  static std::optional<std::vector<ScriptedInput>> Parse(std::string_view text, std::string_view fileName,
                                                         std::string& error);
  // Makes FILE the script the Input phase plays. A file that cannot be read or has a bad line
  // logs one error and returns false; the caller should not play on.
  static bool Load(const std::string& path);
  static void Use(std::vector<ScriptedInput> events);
  // Applies every event of the active script up to `frame` not applied yet.
  static void Play(int frame);
  static void Clear();
};

}  // namespace engine
