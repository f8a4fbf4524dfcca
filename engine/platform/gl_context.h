#pragma once
// The parts of setting up a GL context that differ between the desktop (OpenGL 3.3 core)
// and the browser (WebGL 2, OpenGL ES 3.0).
struct SDL_Window;

namespace engine::platform {

// The context's name in messages: "OpenGL 3.3" or "WebGL 2".
const char* ContextName();
// Whether a window can be shown: on the desktop a display server must be named (SDL would
// otherwise fall back to its windowless drivers); a page always has its canvas.
bool HasDisplay();
// Full screen for the window: SDL's on the desktop; in the browser the page's, which the
// browser grants only in answer to a touch, click or key (so it may follow at the next one).
void SetFullScreen(SDL_Window* window, bool on);
bool FullScreen(SDL_Window* window);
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
