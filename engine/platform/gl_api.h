#pragma once
// The OpenGL API the renderer calls: OpenGL 3.3 core through libepoxy on the desktop,
// OpenGL ES 3.0 (WebGL 2) in the browser. The renderer uses only what both offer, plus the
// few names below that ES spells differently.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#ifndef GL_DEPTH_CLAMP
#define GL_DEPTH_CLAMP 0x864F  // EXT_depth_clamp
#endif
#ifndef GLAPIENTRY
#define GLAPIENTRY
#endif
inline void glDepthRange(double nearValue, double farValue) {
  glDepthRangef(static_cast<float>(nearValue), static_cast<float>(farValue));
}
#else
#include <epoxy/gl.h>
#endif
