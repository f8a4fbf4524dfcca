#include "engine/platform/gl_context.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/debug.h"
#include "engine/platform/gl_api.h"

namespace engine::platform {

namespace {
bool depthClamp = false;
}  // namespace

const char* ContextName() { return "WebGL 2"; }

bool HasDisplay() { return true; }

// The page (web/index.html) keeps the wish and asks the browser at the next gesture.
void SetFullScreen(SDL_Window*, bool on) {
  EM_ASM({ if (Module.setFullscreen) Module.setFullscreen(!!$0); }, on);
}

bool FullScreen(SDL_Window*) {
  return EM_ASM_INT({ return Module.isFullscreen ? (Module.isFullscreen() ? 1 : 0) : 0; }) != 0;
}

void RequestWindowContext(bool) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool CheckContext() {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
  if (!context) {
    Debug::LogError("Graphics: no WebGL 2 context");
    return false;
  }
  // Half-float light buffers are drawn into; without the extension they would be incomplete.
  if (!emscripten_webgl_enable_extension(context, "EXT_color_buffer_float") &&
      !emscripten_webgl_enable_extension(context, "EXT_color_buffer_half_float"))
    Debug::LogWarning("Graphics: this browser cannot draw into half-float buffers");
  depthClamp = emscripten_webgl_enable_extension(context, "EXT_depth_clamp");
  return true;
}

// WebGL reports its errors on the browser's console.
bool EnableDebugOutput() { return false; }

void EnableDepthClamp() {
  if (depthClamp) glEnable(GL_DEPTH_CLAMP);
}

// WebGL 2 has no copy between textures, and the browser's GPU has no such wait.
bool SamplingDrawnTexturesWaits() { return false; }
bool CopyTexturePixels(unsigned, unsigned, int, int) { return false; }

}  // namespace engine::platform
