#pragma once
#include <functional>

namespace engine::platform {

// Drives the program's frames: `frame` runs one and says whether another follows; `finish`
// runs once after the last. On the desktop a loop that returns after `finish` (with `paced`,
// every frame lasts at least a 60th of a second). In the browser one frame per animation
// callback: the call never returns and the page keeps running.
void RunFrameLoop(std::function<bool()> frame, std::function<void()> finish, bool paced);

}  // namespace engine::platform
