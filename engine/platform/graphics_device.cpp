/*
 * Owns the program's single GL context, made either with an SDL window or off-screen, and answers
 * size and display questions for both. Both Init functions end in FinishContextSetUp, which checks
 * the current context, marks the device ready and starts a new generation. After that a null
 * window_ is what tells the size and swap functions that drawing is off-screen. Shutdown brings
 * the shared state back to "no context" and also cleans up after a failed window.
 */
#include "engine/platform/graphics_device.h"

#include <SDL.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/platform/gl_api.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/headless_context.h"
#include "engine/platform/platform.h"

namespace engine {

namespace {

SDL_GLContext windowContext = nullptr;

#ifndef NDEBUG
constexpr bool kDebugContext = true;
#else
constexpr bool kDebugContext = false;
#endif

}  // namespace

bool GraphicsDevice::FinishContextSetUp() {
  if (!platform::CheckContext()) return false;
  if (kDebugContext) debugOutput_ = platform::EnableDebugOutput();
  // Reached only once the context has passed its check, so a refused context never counts as a
  // generation. The first accepted one is number 1; replacing it makes 2, and objects made under 1
  // are then stale.
  ready_ = true;
  ++generation_;
  sampleTargetCopies_ = platform::SamplingDrawnTexturesWaits();
  return true;
}

void GraphicsDevice::SetSampleTargetCopies(bool on) {
  // The order matters: the driver is asked only when copies are wanted and a context exists to ask
  // about.
  sampleTargetCopies_ = on && ready_ && platform::SamplingDrawnTexturesWaits();
}

bool GraphicsDevice::InitHeadless(int width, int height) {
  if (ready_ && !headless_) Shutdown();
  // Sizes below 1 become 1, so 0x-5 gives a 1x1 screen. They are stored before the ready check,
  // which is how a repeated call resizes without making a new context.
  headlessWidth_ = width > 0 ? width : 1;
  headlessHeight_ = height > 0 ? height : 1;
  if (ready_) return true;
  if (!platform::CreateHeadlessContext(kDebugContext)) return false;
  headless_ = true;
  // A program drawing off-screen (a replay, a benchmark) has no listener either: its sound
  // goes to the silent driver, never to the machine's speakers.
  Application::isHeadless = true;
  if (!FinishContextSetUp()) {
    platform::DestroyHeadlessContext();
    return false;
  }
  return true;
}

bool GraphicsDevice::InitWindowed(int width, int height, const std::string& title) {
  if (ready_) Shutdown();
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Debug::LogError(std::string("Graphics: no display (") + SDL_GetError() + ")");
    return false;
  }
  platform::RequestWindowContext(kDebugContext);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) windowContext = SDL_GL_CreateContext(window_);
  if (!window_ || !windowContext) {
    // The message is built before Shutdown, whose SDL calls could change the error text.
    Debug::LogError(std::string("Graphics: cannot open an ") + platform::ContextName() + " window (" + SDL_GetError() +
                    ")");
    Shutdown();
    return false;
  }
  SDL_GL_MakeCurrent(window_, windowContext);
  headless_ = false;
  if (!FinishContextSetUp()) {
    Shutdown();
    return false;
  }
  return true;
}

void GraphicsDevice::Shutdown() {
  // Each handle is tested, so this also works after a partial set-up or when called twice. The GL
  // context goes before the window it belongs to, and headless_ is cleared only after it has been
  // read. The generation is left alone, so objects of the old context stay stale under the next
  // one.
  ready_ = false;
  debugOutput_ = false;
  if (headless_) platform::DestroyHeadlessContext();
  if (windowContext) SDL_GL_DeleteContext(windowContext);
  if (window_) SDL_DestroyWindow(window_);
  windowContext = nullptr;
  window_ = nullptr;
  headless_ = false;
}

int GraphicsDevice::drawableWidth() {
  if (!window_) return headlessWidth_;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GraphicsDevice::drawableHeight() {
  if (!window_) return headlessHeight_;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void GraphicsDevice::SetDrawableSize(int width, int height) {
  if (width < 1 || height < 1) {
    Debug::LogWarning("Screen: refused size " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  if (window_) {
    if (!platform::kWindowSizedByPage) SDL_SetWindowSize(window_, width, height);
  } else {
    headlessWidth_ = width;
    headlessHeight_ = height;
  }
}

void GraphicsDevice::SetFullScreen(bool on) {
  if (window_) platform::SetFullScreen(window_, on);
}

bool GraphicsDevice::fullScreen() { return window_ && platform::FullScreen(window_); }

void GraphicsDevice::NativeResolution(int& width, int& height, int& refreshRate) {
  SDL_DisplayMode mode{};
  // Display 0 is asked, whichever display the window is on. If there is no window, the page sets
  // the size or SDL fails, the drawable size and 60 Hz are given instead.
  if (window_ && !platform::kWindowSizedByPage && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
    refreshRate = mode.refresh_rate;
    return;
  }
  width = drawableWidth();
  height = drawableHeight();
  refreshRate = 60;
}

void GraphicsDevice::SetSwapInterval(int interval) {
  if (window_ && SDL_GL_SetSwapInterval(interval) != 0)
    Debug::LogDebug(std::string("Graphics: swap interval not changed (") + SDL_GetError() + ")");
}

void GraphicsDevice::ReportErrors() {
  if (!kDebugContext || !ready_ || debugOutput_) return;
  // GL may hold several error flags and hands out one per call, so it is read until none is left.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) Debug::LogError("GL: error " + std::to_string(e));
}

void GraphicsDevice::SwapBuffers() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace engine
