#include "engine/platform/frame_loop.h"

#include <emscripten.h>

#include <utility>

namespace engine::platform {

namespace {
struct Loop {
  std::function<bool()> frame;
  std::function<void()> finish;
};
Loop loop;

void RunOneFrame() {
  if (loop.frame()) return;
  emscripten_cancel_main_loop();
  loop.finish();
  EM_ASM({ if (Module.onRunFinished) Module.onRunFinished(); });
}
}  // namespace

// The browser paces every frame to its display; `paced` changes nothing here.
void RunFrameLoop(std::function<bool()> frame, std::function<void()> finish, bool) {
  loop = {std::move(frame), std::move(finish)};
  emscripten_set_main_loop(RunOneFrame, 0, true);
}

}  // namespace engine::platform
