#include "lighting/blur/linear_blur.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/debug.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

using engine::Color32;

std::shared_ptr<engine::Sprite> LinearBlur::Blur(const engine::Sprite& image, int radius, int iterations,
                                                 const engine::Color& color) {
  const engine::Rect rect = image.rect();
  const int W = static_cast<int>(rect.width), H = static_cast<int>(rect.height);
  if (W < 1 || H < 1 || !image.texture()) {
    engine::Debug::LogError("Blur: sprite '" + image.name + "' has no pixels to blur");
    return nullptr;
  }
  if (W > engine::Texture::kMaxSize / 2 || H > engine::Texture::kMaxSize / 2) {
    engine::Debug::LogError("Blur: sprite '" + image.name + "' of " + std::to_string(W) + " x " + std::to_string(H) +
                            " needs a canvas larger than " + std::to_string(engine::Texture::kMaxSize) +
                            " pixels; it is not blurred");
    return nullptr;
  }
  _sourceWidth = 2 * W;
  _sourceHeight = 2 * H;
  // Working copies for this blur only: one of a large sprite is not kept after it.
  std::vector<Color32> canvas(static_cast<std::size_t>(_sourceWidth) * _sourceHeight, Color32{0, 0, 0, 0});
  Silhouette(image, color, canvas.data());
  radius = std::max(radius, 0);  // a negative window would divide by zero or less
  std::vector<Color32> scratch(canvas.size());
  for (int i = 0; i < iterations; ++i) {
    OneDimensialBlur(canvas.data(), radius, true, scratch.data());
    OneDimensialBlur(scratch.data(), radius, false, canvas.data());
  }

  auto texture = std::make_shared<engine::Texture2D>(_sourceWidth, _sourceHeight);
  texture->name = image.name + " (blurred)";
  texture->SetPixels32(canvas);
  texture->Apply();
  // The source pivot moved halfway towards the centre: the same point of the silhouette.
  const engine::Vector2 pivot = image.pivot();
  const engine::Vector2 canvasPivot{(pivot.x / rect.width - 0.5f) * 0.5f + 0.5f,
                                    (pivot.y / rect.height - 0.5f) * 0.5f + 0.5f};
  auto sprite = engine::Sprite::Create(std::move(texture),
                                       {0, 0, static_cast<float>(_sourceWidth), static_cast<float>(_sourceHeight)},
                                       canvasPivot, image.pixelsPerUnit());
  sprite->name = image.name + " (blurred)";
  return sprite;
}

void LinearBlur::Silhouette(const engine::Sprite& image, const engine::Color& color, Color32* canvas) {
  const engine::Rect rect = image.rect();
  const int W = _sourceWidth / 2, H = _sourceHeight / 2;
  const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
  const Color32 fill = engine::ToColor32({color.r, color.g, color.b, 1});
  const engine::Texture2D& source = *image.texture();
  // The silhouette sits in the middle, a margin of about half its size on every side.
  const int left = _sourceWidth / 4, bottom = _sourceHeight / 4;
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i)
      if (source.GetPixel32(x0 + i, y0 + j).a / 255.0f > 0.01f)
        canvas[static_cast<std::size_t>(j + bottom) * _sourceWidth + (i + left)] = fill;
}

void LinearBlur::Window::ResetSum() { rSum = gSum = bSum = aSum = 0; }

void LinearBlur::Window::AddPixel(Color32 pixel, std::int64_t times) {
  rSum += pixel.r * times;
  gSum += pixel.g * times;
  bSum += pixel.b * times;
  aSum += pixel.a * times;
}

void LinearBlur::Window::SubstPixel(Color32 pixel) {
  rSum -= pixel.r;
  gSum -= pixel.g;
  bSum -= pixel.b;
  aSum -= pixel.a;
}

Color32 LinearBlur::Window::CalcPixelFromSum() const {
  // The mean rounded to the nearest 8-bit step, floor((2 sum + w) / 2w) (truncation, the sum being
  // positive); never a tie, the window being odd. The reciprocal in double precision is exact
  // here: a quotient is never closer than 1 / 2w to an integer, far more than its rounding error.
  const auto mean = [this](std::int64_t sum) {
    return static_cast<unsigned char>(static_cast<double>(2 * sum + windowSize) * reciprocal);
  };
  return {mean(rSum), mean(gSum), mean(bSum), mean(aSum)};
}

void LinearBlur::OneDimensialBlur(const Color32* image, int radius, bool horizontal, Color32* out) {
  const int lines = horizontal ? _sourceHeight : _sourceWidth;
  const int length = horizontal ? _sourceWidth : _sourceHeight;
  const std::ptrdiff_t step = horizontal ? 1 : _sourceWidth;  // between samples of a line
  const std::ptrdiff_t next = horizontal ? _sourceWidth : 1;  // between lines
  Window window;
  window.windowSize = 2 * static_cast<std::int64_t>(radius) + 1;
  window.reciprocal = 1.0 / static_cast<double>(2 * window.windowSize);
  for (int l = 0; l < lines; ++l) {
    const Color32* line = image + l * next;
    Color32* target = out + l * next;
    // Samples outside the line repeat its end pixels.
    const auto sample = [line, step, length](std::int64_t i) {
      return line[std::clamp<std::int64_t>(i, 0, length - 1) * step];
    };
    // The first window, -radius..radius, counted without walking past the line's ends.
    window.ResetSum();
    window.AddPixel(line[0], static_cast<std::int64_t>(radius) + 1);
    const int inside = std::min(radius, length - 1);
    for (int k = 1; k <= inside; ++k) window.AddPixel(line[k * step]);
    if (radius > inside) window.AddPixel(line[(length - 1) * step], radius - inside);
    target[0] = window.CalcPixelFromSum();
    // Only the first and the last samples' windows reach past the ends: the middle reads
    // without clamping.
    const auto slide = [&](int i, Color32 leaving, Color32 entering) {
      window.SubstPixel(leaving);
      window.AddPixel(entering);
      target[i * step] = window.CalcPixelFromSum();
    };
    const int middleBegin = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(radius) + 1, length));
    const int middleEnd = static_cast<int>(std::max<std::int64_t>(length - static_cast<std::int64_t>(radius), middleBegin));
    int i = 1;
    for (; i < middleBegin; ++i) slide(i, sample(static_cast<std::int64_t>(i) - radius - 1), sample(static_cast<std::int64_t>(i) + radius));
    for (; i < middleEnd; ++i) slide(i, line[(i - radius - 1) * step], line[(i + radius) * step]);
    for (; i < length; ++i) slide(i, sample(static_cast<std::int64_t>(i) - radius - 1), sample(static_cast<std::int64_t>(i) + radius));
  }
}
