#pragma once
// Counts the rasterizer's work instead of timing it: every draw call (glDrawArrays and
// glDrawElements) runs inside a GL_SAMPLES_PASSED query and its fragments are added up per
// kind of pass (the target's size, the shader, whether it blends); clears are counted with the
// pixels they cover. Deterministic where wall time is not (a loaded machine), so two versions
// of a pass can be compared exactly. Reading each query back stalls the pipeline: for
// measuring only, never in a timed frame.
//
//   bench::FillCounter::Install();   // after a first frame: the GL entry points are resolved
//   ... frames ...
//   bench::FillCounter::Print(frames);
//   bench::FillCounter::Uninstall();
#include <epoxy/gl.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/shader.h"

namespace bench {

class FillCounter {
 public:
  struct Tally {
    long long draws = 0, fragments = 0, vertices = 0;
  };
  // Target width and height, shader program, blending on.
  using Key = std::tuple<int, int, unsigned, bool>;

  static void Install() {
    if (installed_) return;
    installed_ = true;
    glGenQueries(1, &query_);
    drawArrays_ = epoxy_glDrawArrays;
    drawElements_ = epoxy_glDrawElements;
    clear_ = epoxy_glClear;
    epoxy_glDrawArrays = &DrawArrays;
    epoxy_glDrawElements = &DrawElements;
    epoxy_glClear = &Clear;
  }

  static void Uninstall() {
    if (!installed_) return;
    epoxy_glDrawArrays = drawArrays_;
    epoxy_glDrawElements = drawElements_;
    epoxy_glClear = clear_;
    glDeleteQueries(1, &query_);
    installed_ = false;
  }

  static void Reset() {
    draws_.clear();
    clears_.clear();
  }

  static long long TotalFragments() {
    long long sum = 0;
    for (const auto& [key, tally] : draws_) sum += tally.fragments;
    return sum;
  }

  static long long TotalDraws() {
    long long sum = 0;
    for (const auto& [key, tally] : draws_) sum += tally.draws;
    return sum;
  }

  // Per frame: one line per kind of pass, then the totals.
  static void Print(int frames) {
    const double f = frames;
    std::printf("target,shader,blend,draws_per_frame,vertices_per_frame,fragments_per_frame\n");
    for (const auto& [key, tally] : draws_) {
      const auto& [w, h, program, blend] = key;
      std::printf("%dx%d,%s,%s,%.1f,%.0f,%.0f\n", w, h, ShaderName(program).c_str(), blend ? "on" : "off",
                  tally.draws / f, tally.vertices / f, tally.fragments / f);
    }
    for (const auto& [size, tally] : clears_)
      std::printf("%dx%d,clear,-,%.1f,0,%.0f\n", size.first, size.second, tally.draws / f, tally.fragments / f);
    std::printf("total,draws %.1f,fragments %.0f\n", TotalDraws() / f, TotalFragments() / f);
  }

 private:
  static Key CurrentKey() {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return {viewport[2], viewport[3], static_cast<unsigned>(program), glIsEnabled(GL_BLEND) == GL_TRUE};
  }

  template <class Draw>
  static void Counted(GLsizei vertices, Draw draw) {
    glBeginQuery(GL_SAMPLES_PASSED, query_);
    draw();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query_, GL_QUERY_RESULT, &samples);
    Tally& tally = draws_[CurrentKey()];
    ++tally.draws;
    tally.vertices += vertices;
    tally.fragments += samples;
  }

  static void EPOXY_CALLSPEC DrawArrays(GLenum mode, GLint first, GLsizei count) {
    Counted(count, [&] { drawArrays_(mode, first, count); });
  }
  static void EPOXY_CALLSPEC DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    Counted(count, [&] { drawElements_(mode, count, type, indices); });
  }
  static void EPOXY_CALLSPEC Clear(GLbitfield bits) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    Tally& tally = clears_[{viewport[2], viewport[3]}];
    ++tally.draws;
    tally.fragments += static_cast<long long>(viewport[2]) * viewport[3];
    clear_(bits);
  }

  static std::string ShaderName(unsigned program) {
    for (const char* name : {"Sprites/Default", "Sprites/Opaque", "Legacy Shaders/Particles/Additive",
                             "Legacy Shaders/Particles/Multiply", "Legacy Shaders/Particles/Alpha Blended",
                             "Diziva2D/Multiply HDR", "Diziva2D/SpriteWhite", "Diziva2D/SpriteBlack", "Hidden/BlitCopy",
                             "Hidden/MultiplyOverWhite", "Hidden/MultiplyPixelByPixel", "Hidden/CopyPixelByPixel",
                             "Hidden/VertexColor"})
      if (const engine::Shader* shader = engine::Shader::TryFind(name); shader && shader->program() == program)
        return name;
    return "program " + std::to_string(program);
  }

  static inline bool installed_ = false;
  static inline GLuint query_ = 0;
  static inline PFNGLDRAWARRAYSPROC drawArrays_ = nullptr;
  static inline PFNGLDRAWELEMENTSPROC drawElements_ = nullptr;
  static inline PFNGLCLEARPROC clear_ = nullptr;
  static inline std::map<Key, Tally> draws_;
  static inline std::map<std::pair<int, int>, Tally> clears_;
};

}  // namespace bench
