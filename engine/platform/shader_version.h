#pragma once
// The first lines of every shader source: the GLSL version this platform compiles. One
// shader text serves both, written in the common part of GLSL 3.30 core and GLSL ES 3.00.
namespace engine::platform {
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif
}  // namespace engine::platform
