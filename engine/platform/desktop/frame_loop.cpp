#include "engine/platform/frame_loop.h"

#include <chrono>
#include <thread>

namespace engine::platform {

void RunFrameLoop(std::function<bool()> frame, std::function<void()> finish, bool paced) {
  using clock = std::chrono::steady_clock;
  const auto frameBudget = std::chrono::microseconds(16667);
  for (;;) {
    auto start = clock::now();
    if (!frame()) break;
    // Without a swap interval to pace it, an interactive loop sleeps off the rest of its frame.
    if (paced) std::this_thread::sleep_until(start + frameBudget);
  }
  finish();
}

}  // namespace engine::platform
