/*
 * Gives a texture a framebuffer to draw into, creating the GL objects on demand and forgetting
 * them once their graphics context is gone. Drawing starts at SetActive, which records the target
 * and bumps its draw version; sampling goes through nativeTexture, which uses that version and the
 * frame number to choose between the texture and a private copy. A pool of temporary targets lends
 * out textures of matching shape and drops those left idle. Work that binds a framebuffer of its
 * own finishes by binding the active target again.
 */
#include "engine/render/render_texture.h"

#include "engine/platform/gl_api.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/gl_state.h"
#include "engine/render/pixel_marks.h"
#include "engine/render/screen_buffer.h"

namespace engine {

namespace {
Ref<RenderTexture> activeTarget;

struct TemporaryEntry {
  std::shared_ptr<RenderTexture> texture;
  bool inUse;
  int releasedFrame;
};
std::vector<TemporaryEntry>& Temporaries() {
  static std::vector<TemporaryEntry> entries;
  return entries;
}
constexpr int kTemporaryLifetimeFrames = 15;
}  // namespace

RenderTextureFormat RenderTexture::CheckedFormat(RenderTextureFormat format) {
  if (format == RenderTextureFormat::ARGB32 || format == RenderTextureFormat::ARGBHalf ||
      format == RenderTextureFormat::Default || format == RenderTextureFormat::DefaultHDR)
    return format;
  Debug::LogWarning("RenderTexture: unknown format " + std::to_string(static_cast<int>(format)) + ", using ARGB32");
  return RenderTextureFormat::ARGB32;
}

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : depth_(CheckedDepth(depth)), format_(CheckedFormat(format)) {
  width_ = CheckedSide(width, "RenderTexture");
  height_ = CheckedSide(height, "RenderTexture");
}

RenderTexture::~RenderTexture() { ReleaseGpu(); }

bool RenderTexture::isHDR() const {
  return format_ == RenderTextureFormat::ARGBHalf || format_ == RenderTextureFormat::DefaultHDR;
}

bool RenderTexture::IsCreated() const {
  return textureName_ && framebuffer_ && generation_ == GraphicsDevice::generation() && GraphicsDevice::isReady();
}

bool RenderTexture::Create() {
  if (IsCreated()) return true;
  // Old names are forgotten rather than deleted: after a context change they are still nonzero,
  // but the same numbers may belong to other objects in the new context. That is also why
  // IsCreated compares generations.
  framebuffer_ = depthBuffer_ = 0;
  textureName_ = 0;
  if (!EnsureTextureName()) return false;
  copy_ = {};  // any copy belonged to the texture's former context
  GLState::BindTexture(textureName_);
  AllocateStorage();
  ApplySamplerState();
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureName_, 0);
  if (depth_) {
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, depth_ == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  }
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete) Debug::LogError("RenderTexture: the target '" + name + "' cannot be drawn into");
  // A new target starts cleared rather than with whatever the driver left in it.
  GLState::SetPixelMarks(PixelMarks::Off);  // depth writable, so the clear reaches it
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // This can re-enter Create for the active target through framebuffer(). If that is this target,
  // both names are set by now, so IsCreated ends the recursion.
  ScreenBuffer::BindTarget(active());
  return complete;
}

void RenderTexture::AllocateStorage() const {
  if (isHDR())
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width_, height_, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

void RenderTexture::ReleaseGpu() {
  // Deleting by name is right in the context that made it. In a later one the number may denote
  // another object, so the fields are then just zeroed.
  if (GraphicsDevice::isReady() && generation_ == GraphicsDevice::generation()) {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    if (copy_.name) {
      glDeleteTextures(1, &copy_.name);
      GLState::TextureDeleted(copy_.name);
    }
  }
  copy_ = {};
  framebuffer_ = depthBuffer_ = 0;
  Texture::ReleaseGpu();
}

void RenderTexture::Release() { ReleaseGpu(); }

unsigned RenderTexture::nativeTexture() {
  if (destroyed_ || !Create()) return 0;
  // SampledName may bind other textures while refreshing the copy, so the bind comes after it.
  // Sampler parameters belong to each GL texture, hence the separate record for the copy.
  const unsigned name = SampledName();
  GLState::BindTexture(name);
  ApplySamplerState(name == textureName_ ? appliedSampler_ : copy_.appliedSampler);
  return name;
}

// Say a target is bound in frame 10, making its version 5. Sampled later in frame 10 it gives its
// own texture; in frame 11 a copy of version 5 is made, and later frames reuse it until SetActive
// moves the version to 6. The active target is not copied, so drawing that follows a bind cannot
// leave a copy out of date.
unsigned RenderTexture::SampledName() {
  if (!GraphicsDevice::samplesTargetCopies() || activeTarget.get() == this) return textureName_;
  if (copy_.holds && copy_.version == drawVersion_) return copy_.name;
  if (drawnFrame_ == Time::frameCount) return textureName_;
  return RefreshCopy() ? copy_.name : textureName_;
}

bool RenderTexture::RefreshCopy() {
  if (!copy_.name) {
    glGenTextures(1, &copy_.name);
    GLState::BindTexture(copy_.name);
    AllocateStorage();
    ApplySamplerState(copy_.appliedSampler);  // a copy into a texture not yet complete fails
  }
  // On failure `holds` is false, so the caller samples the original and a later call tries again.
  copy_.holds = platform::CopyTexturePixels(textureName_, copy_.name, width_, height_);
  copy_.version = drawVersion_;
  if (copy_.holds) ++sampleCopiesMade_;
  return copy_.holds;
}

unsigned RenderTexture::framebuffer() {
  if (destroyed_ || !Create()) return 0;
  return framebuffer_;
}

RenderTexture* RenderTexture::active() { return activeTarget.get(); }

void RenderTexture::SetActive(RenderTexture* target) {
  activeTarget = target;
  if (target) {
    ++target->drawVersion_;
    target->drawnFrame_ = Time::frameCount;
  }
  ScreenBuffer::BindTarget(target);
}

std::vector<Color> RenderTexture::ReadColors() {
  std::vector<Color> out(static_cast<std::size_t>(width_) * height_);
  unsigned fbo = framebuffer();
  if (!fbo) return out;
  ScreenBuffer::ReadBlock(fbo, 0, 0, width_, height_, GL_FLOAT, out.data());
  ScreenBuffer::BindTarget(active());
  return out;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth,
                                                           RenderTextureFormat format) {
  bool hdr = format == RenderTextureFormat::ARGBHalf || format == RenderTextureFormat::DefaultHDR;
  for (auto& e : Temporaries()) {
    const RenderTexture& t = *e.texture;
    // Depth is compared after rounding, so a request for 10 bits matches a 16-bit target, and
    // Default matches ARGB32. A reused target is not cleared here.
    if (!e.inUse && !t.destroyed() && t.width() == width && t.height() == height &&
        t.depth() == CheckedDepth(depth) && t.isHDR() == hdr) {
      e.inUse = true;
      return e.texture;
    }
  }
  auto texture = std::make_shared<RenderTexture>(width, height, depth, format);
  texture->name = "TempBuffer";
  Temporaries().push_back({texture, true, 0});
  return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  for (auto& e : Temporaries())
    if (e.texture == texture) {
      e.inUse = false;
      e.releasedFrame = Time::frameCount;
      return;
    }
}

void RenderTexture::CollectTemporaries() {
  std::erase_if(Temporaries(), [](const TemporaryEntry& e) {
    // A target released in frame 100 survives through frame 115 and goes in 116. One still in use
    // stays however old it is, unless destroyed; erasing gives up just the pool's share of
    // ownership.
    return e.texture->destroyed() || (!e.inUse && Time::frameCount - e.releasedFrame > kTemporaryLifetimeFrames);
  });
}

}  // namespace engine
