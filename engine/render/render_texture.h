#pragma once
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect.h"
#include "engine/render/texture.h"

namespace engine {

// Pixel formats of render targets. The values are stable (settings store them as numbers).
enum class RenderTextureFormat {
  ARGB32 = 0,      // 8 bits per channel
  ARGBHalf = 2,    // 16-bit float per channel: keeps values above 1
  Default = 7,     // ARGB32
  DefaultHDR = 9,  // ARGBHalf
};

// An off-screen target that cameras, Graphics::Blit and immediate mode draw into, and that
// shaders can sample. The GPU storage is made by Create() or on first use.
class RenderTexture : public Texture {
 public:
  // depth: 0 for no depth buffer, else 16 or 24 bits. Sides are clamped into [1, kMaxSize].
  RenderTexture(int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::Default);
  ~RenderTexture() override;

  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  bool isHDR() const;
  // Multisampling is kept as a setting; targets are always single-sampled.
  int antiAliasing = 1;

  // Makes the GPU storage now (true when it exists afterwards; false without a context).
  bool Create();
  // Frees the GPU storage; the next use makes it again (its pixels are then undefined).
  void Release();
  bool IsCreated() const;

  // The GL texture drawing samples, bound. Where binding a texture the driver once drew into
  // makes it wait for all drawing (GraphicsDevice::samplesTargetCopies), a target last drawn
  // in an earlier frame is sampled from a copy of its pixels, made again only after it changed:
  // a light's buffer drawn once and sampled every frame then costs no wait at all. A target
  // drawn this frame is sampled itself, since the driver waits for it either way.
  unsigned nativeTexture() override;
  // The framebuffer object drawing into this texture (made on demand); 0 without a context.
  unsigned framebuffer();
  // Copies made for sampling so far, all targets together.
  static long long sampleCopiesMade() { return sampleCopiesMade_; }

  // The target that drawing and read-back use; none means the screen.
  static RenderTexture* active();
  // Binding a target counts as changing its pixels (see contentVersion).
  static void SetActive(RenderTexture* target);
  unsigned contentVersion() const override { return drawVersion_; }

  // Reads the whole target back as floats (HDR values above 1 stay as they are).
  std::vector<Color> ReadColors();

  // Temporary targets for passes that need one briefly: a released one of the same size,
  // depth and format is handed out again. Hand it back with ReleaseTemporary.
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0,
                                                     RenderTextureFormat format = RenderTextureFormat::Default);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  // Frees temporary targets that nobody took for a few frames (called once per frame).
  static void CollectTemporaries();

 private:
  void ReleaseGpu() override;
  static int CheckedDepth(int depth) { return depth <= 0 ? 0 : (depth <= 16 ? 16 : 24); }
  static RenderTextureFormat CheckedFormat(RenderTextureFormat format);
  // Gives the bound GL texture storage of this target's size and format.
  void AllocateStorage() const;
  // The name to sample: this target's own texture or its copy, refreshed when stale.
  unsigned SampledName();
  bool RefreshCopy();
  int depth_;
  RenderTextureFormat format_;
  unsigned framebuffer_ = 0;
  unsigned drawVersion_ = 0;
  unsigned depthBuffer_ = 0;
  int drawnFrame_ = -1;  // Time::frameCount when last bound for drawing
  struct SampleCopy {
    unsigned name = 0;
    unsigned version = 0;
    bool holds = false;  // a copy was made: of the pixels of version `version`
    int appliedSampler = -1;
  } copy_;
  static inline long long sampleCopiesMade_ = 0;
};

}  // namespace engine
