#pragma once
// The parts of setting up a GL context that differ between the desktop (OpenGL 3.3 core)
// and the browser (WebGL 2, OpenGL ES 3.0).
namespace engine::platform {

// The context's name in messages: "OpenGL 3.3" or "WebGL 2".
const char* ContextName();
// Asks SDL for this platform's context; called before the window is made.
void RequestWindowContext(bool debugContext);
// False, with one error line, when the current context cannot run the renderer.
bool CheckContext();
// Sends the driver's error messages to the log; false when the context cannot.
bool EnableDebugOutput();
// Depth values beyond the near and far planes are clamped instead of cut away (where the
// context can).
void EnableDepthClamp();

}  // namespace engine::platform
