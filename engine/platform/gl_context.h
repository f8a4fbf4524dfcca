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
// Whether binding for sampling a texture that the driver once drew into makes it finish all
// drawing first, and copies between textures are at hand to avoid that. Mesa's software
// rasteriser (llvmpipe) waits so for as long as an old, finished scene of its own still names
// the texture as its target, which for a target drawn once may be for good: every bind then
// flushes the scene being built and waits for the rasteriser.
bool SamplingDrawnTexturesWaits();
// Copies the pixels of one texture into another of the same size and format, without drawing
// (on llvmpipe a copy in memory, so the copy is never a target), after all drawing queued
// before it is done. False where it cannot.
bool CopyTexturePixels(unsigned from, unsigned to, int width, int height);

}  // namespace engine::platform
