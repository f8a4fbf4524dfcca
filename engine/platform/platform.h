#pragma once
// What differs between the desktop and the browser, as constants the shared code asks.
namespace engine::platform {
#ifdef __EMSCRIPTEN__
// The browser paces frames with its animation callback; WebGL waits on no fence.
inline constexpr bool kFencedFrames = false;
// The browser's window sizes the page's canvas: the program's size requests are not followed,
// and the "native" resolution is the window's.
inline constexpr bool kWindowSizedByPage = true;
#else
// Nothing but fences keeps a headless run from queueing frames without end.
inline constexpr bool kFencedFrames = true;
inline constexpr bool kWindowSizedByPage = false;
#endif
}  // namespace engine::platform
