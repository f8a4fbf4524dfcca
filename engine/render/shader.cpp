/*
 * Keeps a fixed set of GLSL programs that are looked up by name, and builds each one's GL program
 * when it is first asked for in a context. The set is made on the first look-up and holds only
 * source text, so finding a shader needs no context. program() compiles, links and fetches the
 * uniform locations, and SetUniforms() then sends just the values that differ from those it
 * remembers. A draw calls program(), puts the result in use and then sets the uniforms, because
 * glUniform calls act on the program in use.
 */
#include "engine/render/shader.h"

#include "engine/platform/gl_api.h"

#include <cstring>
#include <memory>

#include "engine/core/debug.h"
#include "engine/platform/graphics_device.h"
#include "engine/platform/shader_version.h"
#include "engine/render/gl_state.h"

namespace engine {

namespace {

// There is no version line here because program() puts the platform's header in front. The three
// locations are fixed in the source, so vertex attributes must be fed to 0, 1 and 2 in this order.
// The third texture coordinate is dropped.
constexpr const char* kVertexSource = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aTexCoord;
layout(location = 2) in vec4 aColor;
uniform mat4 uMVP;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
  gl_Position = uMVP * vec4(aPosition, 1.0);
  vTexCoord = aTexCoord.xy;
  vColor = aColor;
}
)";

// Shared declarations for every fragment body below, which therefore holds only main(). A uniform
// that a body does not use may get location -1, which glUniform calls ignore, so SetUniforms()
// needs no special cases.
constexpr const char* kFragmentHeader = R"(in vec2 vTexCoord;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _TintColor;
out vec4 fragColor;
)";

std::vector<std::unique_ptr<Shader>> MakeBuiltIns() {
  std::vector<std::unique_ptr<Shader>> s;
  auto add = [&s](const char* name, const char* body, BlendMode blend) {
    s.push_back(std::make_unique<Shader>(name, body, blend));
  };
  // The colour is multiplied by its own alpha before blending: a texel (1, 0.5, 0, 0.5) under
  // white colours leaves as (0.5, 0.25, 0, 0.5), and the blend then adds half of the destination.
  constexpr const char* kSprite =
      "void main() { vec4 c = texture(_MainTex, vTexCoord) * vColor * _Color; fragColor = vec4(c.rgb * c.a, c.a); }";
  add("Sprites/Default", kSprite, BlendMode::Premultiplied);
  // The same for pictures known to be opaque where they are drawn: written without reading the
  // target, which the blend would have replaced whole.
  add("Sprites/Opaque", kSprite, BlendMode::Opaque);
  // The factor 2 cancels the default tint of 0.5, so an unset tint leaves vertex colour × texture,
  // and a tint of 1 doubles it.
  add("Legacy Shaders/Particles/Additive",
      "void main() { fragColor = 2.0 * _TintColor * vColor * texture(_MainTex, vTexCoord); }", BlendMode::Additive);
  // Fading towards white makes transparent texels leave the destination alone: a red of 0.2 at
  // alpha 0.25 gives 0.75 + 0.05 = 0.8, and alpha 0 gives exactly 1.
  add("Legacy Shaders/Particles/Multiply",
      "void main() { vec4 c = vColor * texture(_MainTex, vTexCoord); fragColor = mix(vec4(1.0), c, c.a); }",
      BlendMode::Multiply);
  add("Legacy Shaders/Particles/Alpha Blended",
      "void main() { fragColor = 2.0 * _TintColor * vColor * texture(_MainTex, vTexCoord); }", BlendMode::Alpha);
  // Halved because the blend mode counts the product twice: a product of 1.5 is written as 0.75,
  // which an 8-bit target can take, and comes out as 1.5 × the destination.
  add("Diziva2D/Multiply HDR",
      "void main() { fragColor = 0.5 * vColor * texture(_MainTex, vTexCoord); }", BlendMode::MultiplyDouble);
  add("Diziva2D/SpriteWhite",
      "void main() { fragColor = vec4(1.0, 1.0, 1.0, texture(_MainTex, vTexCoord).a * vColor.a); }",
      BlendMode::Alpha);
  add("Diziva2D/SpriteBlack",
      "void main() { fragColor = vec4(0.0, 0.0, 0.0, texture(_MainTex, vTexCoord).a * vColor.a); }",
      BlendMode::Alpha);
  add("Hidden/BlitCopy", "void main() { fragColor = texture(_MainTex, vTexCoord); }", BlendMode::Opaque);
  // The vertex colour, opaque: the cheapest way to write a pixel.
  add("Hidden/VertexColor", "void main() { fragColor = vColor; }", BlendMode::Opaque);
  // What the particle multiply leaves over white, written without reading the target.
  add("Hidden/MultiplyOverWhite",
      "void main() { vec4 c = vColor * texture(_MainTex, vTexCoord); fragColor = mix(vec4(1.0), c, c.a); }",
      BlendMode::Opaque);
  // A picture of the target's own size laid over it pixel by pixel: each fragment reads the
  // texel under it, whatever the drawn shape's texture coordinates; multiplied or written as it is.
  constexpr const char* kTexelUnder =
      "void main() { fragColor = texture(_MainTex, gl_FragCoord.xy / vec2(textureSize(_MainTex, 0))); }";
  // gl_FragCoord lies at pixel centres, so in a target 256 wide the fragment at 10.5 / 256 hits
  // the centre of texel 10. A texture of another size would be stretched over the target instead.
  add("Hidden/MultiplyPixelByPixel", kTexelUnder, BlendMode::Multiply);
  add("Hidden/CopyPixelByPixel", kTexelUnder, BlendMode::Opaque);
  return s;
}

// Built once, on first use, and not changed afterwards, so the pointers that Find() and TryFind()
// hand out stay valid until the program's static objects are destroyed.
const std::vector<std::unique_ptr<Shader>>& BuiltIns() {
  static const auto shaders = MakeBuiltIns();
  return shaders;
}

// Returns 0 after logging the compiler's message, which is cut to fit the buffer. The failed
// shader object is deleted here, so the caller only has to clean up non-zero names.
unsigned Compile(GLenum kind, const std::string& source, const std::string& shaderName) {
  unsigned id = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(id, 1, &text, nullptr);
  glCompileShader(id);
  GLint ok = 0;
  glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(id, sizeof log, nullptr, log);
    Debug::LogError("Shader '" + shaderName + "' does not compile: " + log);
    glDeleteShader(id);
    return 0;
  }
  return id;
}

}  // namespace

Shader::Shader(std::string n, std::string fragmentBody, BlendMode blend)
    : Object(std::move(n)), fragmentBody_(std::move(fragmentBody)), blend_(blend) {}

const Shader* Shader::TryFind(std::string_view shaderName) {
  for (const auto& s : BuiltIns())
    if (s->name == shaderName) return s.get();
  return nullptr;
}

const Shader* Shader::Find(std::string_view shaderName) {
  if (const Shader* s = TryFind(shaderName)) return s;
  Debug::LogError("Shader::Find: no shader named '" + std::string(shaderName) + "'");
  return nullptr;
}

// White is neutral in a product, so it serves every other property name, unknown ones included.
// The tint needs one half because the particle shaders double it.
Color Shader::DefaultColor(std::string_view property) const {
  if (property == "_TintColor") return {0.5f, 0.5f, 0.5f, 0.5f};
  return Color::white();
}

unsigned Shader::program() const {
  if (!GraphicsDevice::isReady()) return 0;
  // One attempt is made per context generation. A failure is remembered too, so a broken shader
  // logs its error once instead of at every draw.
  if (generation_ == GraphicsDevice::generation()) return failed_ ? 0 : program_;
  generation_ = GraphicsDevice::generation();
  // The old name is forgotten without a delete call: it belongs to an earlier generation, and the
  // same number may mean another object in the current context.
  program_ = 0;
  unsigned vs = Compile(GL_VERTEX_SHADER, std::string(platform::kShaderHeader) + kVertexSource, name);
  unsigned fs = Compile(GL_FRAGMENT_SHADER, std::string(platform::kShaderHeader) + kFragmentHeader + fragmentBody_ + "\n", name);
  failed_ = !vs || !fs;
  if (!failed_) {
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    failed_ = !ok;
    if (failed_) Debug::LogError("Shader '" + name + "' does not link");
  }
  // One stage may have compiled although the other failed, hence the separate checks. Deleting a
  // shader that is still attached only marks it, and the linked program keeps working.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (failed_) return 0;
  mvp_ = glGetUniformLocation(program_, "uMVP");
  color_ = glGetUniformLocation(program_, "_Color");
  tint_ = glGetUniformLocation(program_, "_TintColor");
  // The sampler assignment below acts on the program in use, so this one is made current first. It
  // stays current after a build, but not when an already built program is returned.
  GLState::UseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "_MainTex"), 0);
  // A freshly linked program starts with its own uniform values. Without this reset, values held
  // from an earlier context could match the next request and never be sent.
  uniformsKnown_ = false;
  return program_;
}

// Consecutive draws that share a matrix and tint but differ in colour cost a single GL call. The
// matrix is compared byte by byte. The held values stay true only while nothing else sets these
// uniforms on the program.
void Shader::SetUniforms(const Matrix4x4& mvp, const Color& color, const Color& tint) const {
  if (!uniformsKnown_ || std::memcmp(heldMvp_, mvp.m, sizeof heldMvp_) != 0) {
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, mvp.m);
    std::memcpy(heldMvp_, mvp.m, sizeof heldMvp_);
  }
  if (!uniformsKnown_ || heldColor_ != color) glUniform4f(color_, color.r, color.g, color.b, color.a);
  if (!uniformsKnown_ || heldTint_ != tint) glUniform4f(tint_, tint.r, tint.g, tint.b, tint.a);
  heldColor_ = color;
  heldTint_ = tint;
  uniformsKnown_ = true;
}

}  // namespace engine
