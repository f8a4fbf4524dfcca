/*
 * Keeps each picture as an array of pixels in memory, bottom row first, and copies it into a GL
 * texture on demand. Pixel edits touch only the array; Apply() marks it for upload, and
 * nativeTexture() makes the GL name, uploads what is pending and leaves the texture bound.
 * Decoding, PNG writing and reading back from a render target go through the same array. The
 * stored generation tells whether a GL name belongs to the current context, so after a context
 * change the picture is uploaded again from memory.
 */
#include "engine/render/texture.h"

#include "engine/platform/gl_api.h"
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/debug.h"
#include "engine/core/resource_cache.h"
#include "engine/core/mathf.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/gl_state.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/screen_buffer.h"

namespace engine {

Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

Color32 ToColor32(const Color& c) {
  // Rounds to the nearest step, so 0.5 becomes 127.5 and then 128. Bytes turned into floats by
  // ToColor() come back unchanged, which truncation would not ensure.
  auto byte = [](float v) { return static_cast<unsigned char>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// ---- Texture ----

Texture::~Texture() { ReleaseGpu(); }

// A size of 0 or less becomes 1, so a texture holds at least one pixel. GetPixel32() and
// EncodeToPNG() rely on that when they index the array.
int Texture::CheckedSide(int side, std::string_view what) {
  if (side >= 1 && side <= kMaxSize) return side;
  Debug::LogWarning(std::string(what) + ": size " + std::to_string(side) + " clamped into [1, " +
                    std::to_string(kMaxSize) + "]");
  return std::clamp(side, 1, kMaxSize);
}

void Texture::OnDestroyRequested(bool) {
  // Set first so that EnsureTextureName() refuses to make a new name. The object itself lives on
  // while shared pointers hold it, and nativeTexture() then returns 0.
  destroyed_ = true;
  ReleaseGpu();
  ReleaseIdentity();
}

void Texture::ReleaseGpu() {
  // A name from an earlier generation is only forgotten: in the current context the same number
  // could belong to another texture, which this call would delete.
  if (textureName_ && generation_ == GraphicsDevice::generation() && GraphicsDevice::isReady()) {
    glDeleteTextures(1, &textureName_);
    // GL may hand the freed number out again, so the tracked state must not go on treating it as
    // this texture.
    GLState::TextureDeleted(textureName_);
  }
  textureName_ = 0;
}

// True means a new, empty texture was made and needs its picture. False covers both a name that is
// still good and the case where none can be made, so callers must also check the name and its
// generation.
bool Texture::EnsureTextureName() {
  if (!GraphicsDevice::isReady() || destroyed_) return false;
  if (textureName_ && generation_ == GraphicsDevice::generation()) return false;
  glGenTextures(1, &textureName_);
  generation_ = GraphicsDevice::generation();
  // A new GL texture has GL's default sampling, and -1 matches no packed setting, so the next
  // ApplySamplerState() sends everything.
  appliedSampler_ = -1;
  return true;
}

void Texture::ApplySamplerState(int& applied) const {
  // Set on the texture object itself: only a change is sent.
  int sampler = static_cast<int>(filterMode) * 2 + static_cast<int>(wrapMode);
  // Both modes are packed into one number, distinct for each pair as long as the wrap mode is 0 or
  // 1. The texture must already be bound, because the calls below act on the bound one.
  if (sampler == applied) return;
  applied = sampler;
  GLint filter = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint wrap = wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // Neither filter uses mipmaps. GL's default minifying filter does, and would leave a texture
  // with only level 0 incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height) { Resize(width, height); }

bool Texture2D::Opaque(int x0, int y0, int x1, int y1) const {
  // The block is half-open and clipped to the picture: x from -2 to 3 tests columns 0, 1 and 2. A
  // block with nothing left counts as not opaque, and so does one holding a single pixel of alpha
  // 254.
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width_), y1 = std::min(y1, height_);
  if (x0 >= x1 || y0 >= y1) return false;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (pixels_[static_cast<std::size_t>(y) * width_ + x].a != 255) return false;
  return true;
}

void Texture2D::Resize(int width, int height) {
  width_ = CheckedSide(width, "Texture2D");
  height_ = CheckedSide(height, "Texture2D");
  // The old picture is discarded, not scaled: every pixel becomes transparent black, even when the
  // size stays the same.
  pixels_.assign(static_cast<std::size_t>(width_) * height_, Color32{0, 0, 0, 0});
  uploadPending_ = true;
  ++pictureVersion_;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  auto wrap = [this](int v, int size) {
    if (wrapMode == TextureWrapMode::Clamp) return std::clamp(v, 0, size - 1);
    // The remainder of a negative number is negative in C++, so it is shifted up: with size 4, -1
    // becomes 3 and 5 becomes 1.
    int r = v % size;
    return r < 0 ? r + size : r;
  };
  return pixels_[static_cast<std::size_t>(wrap(y, height_)) * width_ + wrap(x, width_)];
}

Color Texture2D::GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }

void Texture2D::SetPixel(int x, int y, const Color& c) {
  // Writes outside the picture are dropped, whereas reads outside it clamp or repeat. The GL
  // texture shows the change after Apply().
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = ToColor32(c);
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  out.reserve(pixels_.size());
  for (Color32 p : pixels_) out.push_back(ToColor(p));
  return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
  // The list must cover the whole picture, row by row from the bottom. On a mismatch the old
  // pixels stay untouched.
  if (colors.size() != pixels_.size()) {
    Debug::LogError("Texture2D::SetPixels: " + std::to_string(colors.size()) + " colours for " +
                    std::to_string(pixels_.size()) + " pixels");
    return;
  }
  std::transform(colors.begin(), colors.end(), pixels_.begin(), ToColor32);
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
  if (colors.size() != pixels_.size()) {
    Debug::LogError("Texture2D::SetPixels32: " + std::to_string(colors.size()) + " colours for " +
                    std::to_string(pixels_.size()) + " pixels");
    return;
  }
  pixels_ = colors;
}

// The source holds w × h colours without gaps. Its index uses the unclipped row and column, so the
// part that falls inside keeps its place when the block hangs over an edge.
void Texture2D::SetPixels32(int x, int y, int w, int h, const Color32* colors) {
  for (int row = 0; row < h; ++row) {
    int ty = y + row;
    if (ty < 0 || ty >= height_) continue;
    for (int col = 0; col < w; ++col) {
      int tx = x + col;
      if (tx >= 0 && tx < width_) pixels_[static_cast<std::size_t>(ty) * width_ + tx] = colors[row * w + col];
    }
  }
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
  if (!GraphicsDevice::isReady()) {
    Debug::LogError("Texture2D::ReadPixels: no graphics context");
    return;
  }
  RenderTexture* target = RenderTexture::active();
  int targetW = target ? target->width() : Screen::width();
  int targetH = target ? target->height() : Screen::height();
  int x = static_cast<int>(source.x), w = static_cast<int>(source.width), h = static_cast<int>(source.height);
  // The source rectangle counts from the top, but GL counts from the bottom: in a target 100 high,
  // y = 10 with height 20 becomes 70, covering rows 70 to 89.
  int y = targetH - static_cast<int>(source.y) - h;  // from the bottom
  // Clip the block to the target, moving the destination along with it.
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, targetW), y1 = std::min(y + h, targetH);
  if (x1 <= x0 || y1 <= y0) return;
  // A block starting at x = -5 loses five columns on the left, so its destination moves right by
  // five and the remaining pixels land where they would have anyway.
  destX += x0 - x;
  destY += y0 - y;
  // Kept between calls to reuse its memory. It is shared by all textures, so calls must not
  // overlap.
  static std::vector<Color32> block;
  block.resize(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
  ScreenBuffer::ReadBlock(target ? target->framebuffer() : ScreenBuffer::framebuffer(), x0, y0, x1 - x0, y1 - y0,
                          GL_UNSIGNED_BYTE, block.data());
  // Only the array in memory changes, and the destination is clipped here too. Apply() is still
  // needed before the result can be drawn.
  SetPixels32(destX, destY, x1 - x0, y1 - y0, block.data());
  // Reading may leave another framebuffer bound. Later drawing expects the active target, or the
  // screen image when there is none.
  ScreenBuffer::BindTarget(target);
}

// Uploads at once when a context is ready. Otherwise the pending mark stays, and the first
// nativeTexture() call with a context does the work.
void Texture2D::Apply() {
  uploadPending_ = true;
  ++pictureVersion_;
  nativeTexture();
}

unsigned Texture2D::nativeTexture() {
  bool made = EnsureTextureName();
  // Checked separately because a name left from an earlier generation can still be stored when no
  // device is ready or the texture is destroyed.
  if (!textureName_ || generation_ != GraphicsDevice::generation()) return 0;
  // Must come before the upload and the sampler calls, which act on whichever texture is bound.
  GLState::BindTexture(textureName_);
  if (made || uploadPending_) {
    // Rows follow each other without padding. An alignment of 8 left by other code would make GL
    // skip bytes after each row of odd width: 3 pixels take 12 bytes, but 16 would be read.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    uploadPending_ = false;
  }
  ApplySamplerState();
  return textureName_;
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& fileBytes) {
  return LoadImage(std::string_view(reinterpret_cast<const char*>(fileBytes.data()), fileBytes.size()));
}

bool Texture2D::LoadImage(std::string_view fileBytes) {
  std::string why;
  if (Decode(fileBytes, why)) return true;
  Debug::LogError("Texture2D: the picture " + why);
  return false;
}

// On failure the size and pixels stay as they were, and why receives the end of a sentence that
// the caller starts. On success the picture is only marked for upload, so no context is needed.
bool Texture2D::Decode(std::string_view fileBytes, std::string& why) {
  int w = 0, h = 0, channels = 0;
  const auto* bytes = reinterpret_cast<const stbi_uc*>(fileBytes.data());
  // stb takes the length as an int. A length that does not fit becomes 0, which skips both stb
  // calls and ends in the failure branch.
  const int size = fileBytes.size() < (1u << 31) ? static_cast<int>(fileBytes.size()) : 0;
  // The header first: a small file may claim a picture of gigabytes.
  if (size > 0 && stbi_info_from_memory(bytes, size, &w, &h, &channels) && (w > kMaxSize || h > kMaxSize)) {
    why = "is " + std::to_string(w) + " × " + std::to_string(h) + " pixels, more than the " +
          std::to_string(kMaxSize) + " a texture side holds";
    return false;
  }
  // The final 4 asks for RGBA whatever channels the file has, which is what lets whole rows be
  // copied into the four-byte pixels below.
  stbi_uc* data = size > 0 ? stbi_load_from_memory(bytes, size, &w, &h, &channels, 4) : nullptr;
  if (!data || w < 1 || h < 1 || w > kMaxSize || h > kMaxSize) {
    why = std::string("is not a picture that can be read (") +
          (data ? "too large" : size > 0 ? stbi_failure_reason() : "empty file") + ")";
    stbi_image_free(data);
    return false;
  }
  width_ = w;
  height_ = h;
  pixels_.resize(static_cast<std::size_t>(w) * h);
  // Files store the top row first; our rows count from the bottom.
  for (int y = 0; y < h; ++y)
    std::memcpy(&pixels_[static_cast<std::size_t>(h - 1 - y) * w], data + static_cast<std::size_t>(y) * w * 4,
                static_cast<std::size_t>(w) * 4);
  stbi_image_free(data);
  uploadPending_ = true;
  ++pictureVersion_;
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  // stb hands over its bytes through the callback. If encoding fails the list stays empty, which
  // SavePNG() takes as an error.
  std::vector<std::uint8_t> out;
  // Start at the top row and walk rows downwards with a negative stride.
  const auto* top = reinterpret_cast<const unsigned char*>(&pixels_[static_cast<std::size_t>(height_ - 1) * width_]);
  stbi_write_png_to_func(
      [](void* context, void* bytes, int size) {
        auto* sink = static_cast<std::vector<std::uint8_t>*>(context);
        sink->insert(sink->end(), static_cast<std::uint8_t*>(bytes), static_cast<std::uint8_t*>(bytes) + size);
      },
      &out, width_, height_, 4, top, -width_ * 4);
  return out;
}

bool Texture2D::SavePNG(const std::string& file) const {
  auto bytes = EncodeToPNG();
  std::string why;
  if (bytes.empty() ||
      !WriteAllTextAtomic(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why)) {
    Debug::LogError("Texture2D: cannot write PNG '" + file + "' " + why);
    return false;
  }
  // The write can succeed and still leave a remark in why, which is passed on as a warning while
  // the result stays true.
  if (!why.empty()) Debug::LogWarning("Texture2D: '" + file + "' " + why);
  return true;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& file) {
  std::string why;
  auto bytes = ReadAllText(file, kMaxFileBytes, &why);
  if (!bytes) {
    Debug::LogError("Texture2D: '" + file + "' " + why);
    return nullptr;
  }
  return LoadFromBytes(*bytes, file);
}

bool Texture2D::ReadPictureSize(const std::filesystem::path& file, int& width, int& height, std::string* why) {
  // Enough for any header stb reads, markers and metadata before a JPEG's frame included.
  constexpr std::size_t kHeaderBytes = std::size_t{1} << 20;
  // Reads just the start of the file and decodes no pixels. The size is reported as the header
  // gives it, without a check against kMaxSize.
  auto start = ReadFileStart(file, kHeaderBytes, why);
  if (!start) return false;
  int channels = 0;
  const auto* bytes = reinterpret_cast<const stbi_uc*>(start->data());
  if (!start->empty() && stbi_info_from_memory(bytes, static_cast<int>(start->size()), &width, &height, &channels))
    return true;
  if (why) *why = "is not a picture that can be read";
  return false;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromBytes(std::string_view bytes, const std::string& name, std::string* why) {
  // The 1 × 1 picture is a placeholder that Decode() replaces, and it is dropped with the object
  // when decoding fails.
  auto texture = std::make_shared<Texture2D>(1, 1);
  std::string reason;
  if (!texture->Decode(bytes, reason)) {
    // A caller that passes why gets the reason and nothing is logged; without it the error is
    // logged here. The name serves only that message and is not given to the texture.
    if (why) *why = reason;
    else Debug::LogError("Texture2D: '" + name + "' " + reason);
    return nullptr;
  }
  return texture;
}

template <>
std::shared_ptr<Texture2D> Resources::Load<Texture2D>(std::string_view path) {
  static ResourceCache<Texture2D> cache;
  // The test refuses a cached texture that has been destroyed, so asking for its path again can
  // load a fresh one. The loader holds the path as a view, so it must run before this call
  // returns.
  return cache.Get(
      path, [](const Texture2D& t) { return !t.destroyed(); },
      [path]() -> std::shared_ptr<Texture2D> {
        auto file = Resolve(path, {".png"});
        if (!file) return nullptr;
        auto texture = Texture2D::LoadFromFile(file->string());
        // Named after the last part of the path: "ui/icons/star" gives "star".
        if (texture) texture->name = std::filesystem::path(path).filename().string();
        return texture;
      });
}

}  // namespace engine
