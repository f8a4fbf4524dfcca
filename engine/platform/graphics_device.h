#pragma once
#include <string>

struct SDL_Window;

namespace engine {

// The OpenGL 3.3 core context the renderer draws with: either a desktop window (SDL2) or
// an off-screen EGL context with no window at all (headless runs and every rendering test).
// Both draw the same frames; the image of a frame always lands in the screen buffer
// (see ScreenBuffer), which the window shows when the frame is presented.
class GraphicsDevice {
 public:
  // Creates a surfaceless EGL context (Mesa). False, with one error line, when none can be made.
  // Calling it again while a headless context exists only changes the screen size.
  static bool InitHeadless(int width, int height);
  // Opens a resizable window with a GL context. False, with one error line, when there is
  // no display or no context.
  static bool InitWindowed(int width, int height, const std::string& title);
  // Destroys the context (and the window); GPU objects made with it are remade on next use.
  static void Shutdown();

  static bool isReady() { return ready_; }
  static bool isHeadless() { return ready_ && headless_; }
  // The window, for the input layer's event polling; none when headless or not started.
  static SDL_Window* window() { return window_; }
  // Counts contexts made so far; a GPU object made under another count is stale.
  static unsigned generation() { return generation_; }
  // Whether render targets drawn in an earlier frame are sampled from a copy of their pixels
  // (RenderTexture): on where the driver would otherwise wait for all drawing at every bind.
  static bool samplesTargetCopies() { return ready_ && sampleTargetCopies_; }
  // Turns that off, or on again where the context allows it (benchmarks compare the two).
  static void SetSampleTargetCopies(bool on);

  // Windowed: the drawable size in pixels follows the window. Headless: the chosen size.
  static int drawableWidth();
  static int drawableHeight();
  // Headless: changes the off-screen size. Windowed: resizes the window.
  static void SetDrawableSize(int width, int height);
  static void SetFullScreen(bool on);
  static bool fullScreen();
  // The main display's native resolution (the headless size when there is no display).
  static void NativeResolution(int& width, int& height, int& refreshRate);
  static void SetSwapInterval(int interval);
  // Shows the finished frame (windowed); nothing when headless.
  static void SwapBuffers();
  // Debug builds: logs pending GL errors (when the context has no debug output to report them at once).
  static void ReportErrors();

 private:
  static bool FinishContextSetUp();
  static inline bool ready_ = false;
  static inline bool headless_ = false;
  static inline SDL_Window* window_ = nullptr;
  static inline unsigned generation_ = 0;
  static inline bool sampleTargetCopies_ = false;
  static inline int headlessWidth_ = 0;
  static inline int headlessHeight_ = 0;
  static inline bool debugOutput_ = false;
};

}  // namespace engine
