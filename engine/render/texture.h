#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"
#include "engine/core/resources.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

// Something a shader can sample: a picture (Texture2D) or a render target (RenderTexture).
// Texture coordinate (0, 0) is the bottom-left pixel; pixel rows count from the bottom.
class Texture : public Object {
 public:
  ~Texture() override;
  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;

  // The OpenGL texture name, made or refreshed on demand; 0 without a context.
  virtual unsigned nativeTexture() = 0;
  // Whether this texture was destroyed (DestroyImmediate): it then draws as none.
  bool destroyed() const { return destroyed_; }
  // Moves whenever the pixels may have changed: what samples the texture can keep what it
  // drew from it until the number moves.
  virtual unsigned contentVersion() const = 0;

  // Largest side accepted; larger requests are clamped with a warning.
  static constexpr int kMaxSize = 16384;

 protected:
  Texture() = default;
  Texture(const Texture&) = delete;
  // Clamps a requested size into [1, kMaxSize], logging what was refused.
  static int CheckedSide(int side, std::string_view what);
  void OnDestroyRequested(bool immediate) override;
  // Frees the GPU texture (the subclass frees what else it made).
  virtual void ReleaseGpu();
  // Makes the GL texture name if it is missing or from an older context; true when newly made.
  bool EnsureTextureName();
  // Sets the filter and wrap on the bound GL texture, unless `applied` says it has them.
  void ApplySamplerState() { ApplySamplerState(appliedSampler_); }
  void ApplySamplerState(int& applied) const;

  int width_ = 1;
  int height_ = 1;
  unsigned textureName_ = 0;
  unsigned generation_ = 0;
  int appliedSampler_ = -1;  // the filter and wrap last set on the GL texture
  bool destroyed_ = false;
};

// An 8-bit RGBA picture held in CPU memory and uploaded by Apply().
// Pixel (0, 0) is the bottom-left one; GetPixels lists rows from the bottom up.
class Texture2D : public Texture {
 public:
  // Starts transparent black; sides are clamped into [1, kMaxSize].
  Texture2D(int width, int height);

  // Reads with the wrap mode: clamped to the edge or repeated.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  // Whether every pixel of the block x0 <= x < x1, y0 <= y < y1, held to the texture, has alpha
  // 255; false for a block with no pixel.
  bool Opaque(int x0, int y0, int x1, int y1) const;
  // Writes are ignored outside the texture.
  void SetPixel(int x, int y, const Color& c);
  std::vector<Color> GetPixels() const;
  void SetPixels(const std::vector<Color>& colors);  // must hold width × height values
  const std::vector<Color32>& GetPixels32() const { return pixels_; }
  void SetPixels32(const std::vector<Color32>& colors);
  // A block of pixels at (x, y) of size w × h, rows from the bottom up (clipped to the texture).
  void SetPixels32(int x, int y, int w, int h, const Color32* colors);
  // Changes the size; the pixels become transparent black.
  void Resize(int width, int height);
  // Copies a block of the active render target (RenderTexture::active(), none: the screen) into
  // the CPU pixels at (destX, destY); call Apply to upload them. Row origin: `source.y` counts
  // rows down from the TOP edge of the target, so the block read covers the target's rows
  // [H − source.y − source.height, H − source.y) counted from the bottom. The block keeps its
  // orientation: its bottom row lands on row destY. Parts outside either side are skipped.
  void ReadPixels(const Rect& source, int destX, int destY);
  // Copies the CPU pixels to the GPU (now if a context exists, else when first drawn).
  void Apply();
  // Moves with every Apply, Resize and LoadImage: what reads the picture can keep what it
  // found until the number moves.
  unsigned pictureVersion() const { return pictureVersion_; }
  unsigned contentVersion() const override { return pictureVersion_; }

  // Decodes a PNG (or any picture stb reads) into this texture; false with an error line.
  // A picture larger than kMaxSize is refused from its header, before it is decoded.
  bool LoadImage(const std::vector<std::uint8_t>& fileBytes);
  bool LoadImage(std::string_view fileBytes);
  // Largest picture file read.
  static constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;
  std::vector<std::uint8_t> EncodeToPNG() const;
  // Writes the pixels as a PNG file; false with an error line.
  bool SavePNG(const std::string& file) const;
  // Loads a picture file; none with an error line.
  static std::shared_ptr<Texture2D> LoadFromFile(const std::string& file);
  // The width and height a picture file's header states, from its first bytes, without decoding
  // it; false (`why` set) for a file that is no regular file or no picture stb reads.
  static bool ReadPictureSize(const std::filesystem::path& file, int& width, int& height, std::string* why = nullptr);
  // The same for a picture whose file was read already (`name` for the error line). With `why`
  // nothing is logged: it says what is wrong, in words that follow the file's name.
  static std::shared_ptr<Texture2D> LoadFromBytes(std::string_view bytes, const std::string& name,
                                                  std::string* why = nullptr);

  unsigned nativeTexture() override;

 private:
  bool Decode(std::string_view fileBytes, std::string& why);
  std::vector<Color32> pixels_;
  bool uploadPending_ = true;
  unsigned pictureVersion_ = 0;
};

// Textures by resource path without extension ("textures/white" loads "textures/white.png").
// The same path gives the same texture while it lives. A missing picture: one error line, none.
template <>
std::shared_ptr<Texture2D> Resources::Load<Texture2D>(std::string_view path);

Color ToColor(Color32 c);
Color32 ToColor32(const Color& c);

}  // namespace engine
