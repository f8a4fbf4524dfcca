/*
 * Makes one off-screen OpenGL context through EGL and keeps its display, context and surface in
 * file-level handles, where the "no" values mean that nothing is held. Creation runs in a fixed
 * order: open a display, bind OpenGL, choose a config, make the context, then make it current,
 * with a tiny surface only if the display demands one. A failure after the display is open goes
 * through DestroyHeadlessContext, which copes with a half-built state.
 */
#include "engine/platform/headless_context.h"

#include <epoxy/egl.h>

#include <string>

#include "engine/core/debug.h"

namespace engine::platform {

namespace {
EGLDisplay display = EGL_NO_DISPLAY;
EGLContext context = EGL_NO_CONTEXT;
EGLSurface surface = EGL_NO_SURFACE;

EGLDisplay OpenDisplay() {
  // Asked without a display, this queries the client extensions, which must be known before a
  // platform display is requested. If the surfaceless display is absent or fails to initialise,
  // the default one is tried.
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  return EGL_NO_DISPLAY;
}

// Some displays need a config even for a surfaceless context.
EGLConfig ChooseConfig(EGLDisplay d) {
  if (epoxy_has_egl_extension(d, "EGL_KHR_no_config_context")) return EGL_NO_CONFIG_KHR;
  const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(d, attributes, &config, 1, &count) || count == 0) return nullptr;
  return config;
}
}  // namespace

bool CreateHeadlessContext(bool debugContext) {
  display = OpenDisplay();
  if (display == EGL_NO_DISPLAY) {
    Debug::LogError("Graphics: no EGL display for an off-screen context");
    return false;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    Debug::LogError("Graphics: EGL cannot bind OpenGL");
    DestroyHeadlessContext();
    return false;
  }
  EGLConfig config = ChooseConfig(display);
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3,
                               EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_CONTEXT_OPENGL_DEBUG, debugContext ? EGL_TRUE : EGL_FALSE,
                               EGL_NONE};
  context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
  // Without surfaceless support a context needs some surface to become current, so a 1x1 pbuffer
  // stands in. A pbuffer needs a real config, hence the null check.
  if (context != EGL_NO_CONTEXT && config && !epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context")) {
    const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, pbuffer);
  }
  if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, surface, surface, context)) {
    // The error code is read before the clean-up, whose own EGL calls would replace it.
    Debug::LogError("Graphics: cannot make an OpenGL 3.3 core context (EGL error " +
                    std::to_string(eglGetError()) + ")");
    DestroyHeadlessContext();
    return false;
  }
  return true;
}

void DestroyHeadlessContext() {
  if (display == EGL_NO_DISPLAY) return;
  // A context that is still current is only marked for deletion, so it is released first.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
  if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
  // The display stays initialised: unloading Mesa's driver leaks a few bytes that the leak
  // checker reports, and a later InitHeadless gets the same display back anyway.
  context = EGL_NO_CONTEXT;
  surface = EGL_NO_SURFACE;
  display = EGL_NO_DISPLAY;
}

}  // namespace engine::platform
