#pragma once
// What differs between the desktop and the browser, as constants the shared code asks.
namespace engine::platform {
#ifdef __EMSCRIPTEN__
// The browser paces frames with its animation callback; WebGL waits on no fence.
inline constexpr bool kFencedFrames = false;
#else
// Nothing but fences keeps a headless run from queueing frames without end.
inline constexpr bool kFencedFrames = true;
#endif
}  // namespace engine::platform
