/*
 * Sets up desktop OpenGL through SDL and wraps the features that depend on the context's version
 * or extensions. RequestWindowContext only records attributes, so it must run before the window
 * and context are created. CheckContext and the GL calls need that context to be current.
 */
#include "engine/platform/gl_context.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/debug.h"
#include "engine/platform/gl_api.h"

namespace engine::platform {

namespace {
void GLAPIENTRY ReportGLMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei, const GLchar* message,
                                const void*) {
  // High severity is let through whatever the type; other messages are dropped.
  if (type == GL_DEBUG_TYPE_ERROR || type == GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR || severity == GL_DEBUG_SEVERITY_HIGH)
    Debug::LogError(std::string("GL: ") + message);
}
}  // namespace

const char* ContextName() { return "OpenGL 3.3"; }

bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

void SetFullScreen(SDL_Window* window, bool on) {
  SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// The desktop flag includes the plain full-screen bit, so either kind of full screen counts.
bool FullScreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void RequestWindowContext(bool debugContext) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (debugContext) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
}

bool CheckContext() {
  // epoxy gives major * 10 + minor, so 3.3 is 33.
  if (epoxy_gl_version() >= 33) return true;
  Debug::LogError("Graphics: OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version()));
  return false;
}

bool EnableDebugOutput() {
  if (!epoxy_has_gl_extension("GL_KHR_debug")) return false;
  glEnable(GL_DEBUG_OUTPUT);
  // Messages then arrive inside the GL call that caused them, so a breakpoint in the callback
  // shows the caller.
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(ReportGLMessage, nullptr);
  return true;
}

void EnableDepthClamp() { glEnable(GL_DEPTH_CLAMP); }

bool SamplingDrawnTexturesWaits() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool llvmpipe = renderer && std::strstr(renderer, "llvmpipe");
  // The same version or extension test as in CopyTexturePixels, so this is true only where that
  // copy is available.
  return llvmpipe && (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image"));
}

bool CopyTexturePixels(unsigned from, unsigned to, int width, int height) {
  // The copy call is core from 4.3 and an extension before; without either, nothing is copied and
  // the caller is told so.
  if (epoxy_gl_version() < 43 && !epoxy_has_gl_extension("GL_ARB_copy_image")) return false;
  // llvmpipe's copy does not always wait for drawing still queued into the source (a light map
  // drawn last frame came out without its last quads): the copy is rare, the wait cheap then.
  glFinish();
  glCopyImageSubData(from, GL_TEXTURE_2D, 0, 0, 0, 0, to, GL_TEXTURE_2D, 0, 0, 0, 0, width, height, 1);
  return true;
}

}  // namespace engine::platform
