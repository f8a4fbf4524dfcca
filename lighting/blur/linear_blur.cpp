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
  Silhouette(image, color);
  radius = std::max(radius, 0);  // a negative window would divide by zero or less
  _windowSize = 2 * static_cast<std::int64_t>(radius) + 1;
  scratch.resize(canvas.size());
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

void LinearBlur::Silhouette(const engine::Sprite& image, const engine::Color& color) {
  const engine::Rect rect = image.rect();
  const int W = _sourceWidth / 2, H = _sourceHeight / 2;
  const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
  canvas.assign(static_cast<std::size_t>(_sourceWidth) * _sourceHeight, Color32{0, 0, 0, 0});
  const Color32 fill = engine::ToColor32({color.r, color.g, color.b, 1});
  const engine::Texture2D& source = *image.texture();
  // The silhouette sits in the middle, a margin of about half its size on every side.
  const int left = _sourceWidth / 4, bottom = _sourceHeight / 4;
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i)
      if (source.GetPixel32(x0 + i, y0 + j).a / 255.0f > 0.01f)
        canvas[static_cast<std::size_t>(j + bottom) * _sourceWidth + (i + left)] = fill;
}

template <class Sample>
void LinearBlur::FirstWindow(int radius, int length, Sample sample) {
  // Samples -radius..radius, those outside the line repeating its ends, counted without
  // walking a window longer than the line.
  ResetSum();
  AddPixel(sample(0), static_cast<std::int64_t>(radius) + 1);
  const int inside = std::min(radius, length - 1);
  for (int k = 1; k <= inside; ++k) AddPixel(sample(k));
  if (radius > inside) AddPixel(sample(length - 1), radius - inside);
}

void LinearBlur::OneDimensialBlur(const Color32* image, int radius, bool horizontal, Color32* out) {
  _sourceImage = image;
  const int lines = horizontal ? _sourceHeight : _sourceWidth;
  const int length = horizontal ? _sourceWidth : _sourceHeight;
  // Window ends far past the line read its end samples; they are narrowed to just past it
  // first, so that no radius overflows a position.
  const auto position = [length](std::int64_t i) { return static_cast<int>(std::clamp<std::int64_t>(i, -1, length)); };
  for (int line = 0; line < lines; ++line) {
    const auto sample = [&](int i) {
      return horizontal ? GetPixelWithXCheck(i, line) : GetPixelWithYCheck(line, i);
    };
    const std::size_t start = horizontal ? static_cast<std::size_t>(line) * _sourceWidth : line;
    const std::size_t step = horizontal ? 1 : _sourceWidth;
    FirstWindow(radius, length, sample);
    out[start] = CalcPixelFromSum();
    for (int i = 1; i < length; ++i) {
      SubstPixel(sample(position(static_cast<std::int64_t>(i) - radius - 1)));
      AddPixel(sample(position(static_cast<std::int64_t>(i) + radius)));
      out[start + i * step] = CalcPixelFromSum();
    }
  }
}

void LinearBlur::ResetSum() { _rSum = _gSum = _bSum = _aSum = 0; }

void LinearBlur::AddPixel(Color32 pixel, std::int64_t times) {
  _rSum += pixel.r * times;
  _gSum += pixel.g * times;
  _bSum += pixel.b * times;
  _aSum += pixel.a * times;
}

void LinearBlur::SubstPixel(Color32 pixel) {
  _rSum -= pixel.r;
  _gSum -= pixel.g;
  _bSum -= pixel.b;
  _aSum -= pixel.a;
}

Color32 LinearBlur::CalcPixelFromSum() {
  // The mean of the window rounded to the nearest 8-bit step (never a tie: the window is odd).
  const auto mean = [](std::int64_t sum) { return static_cast<unsigned char>((2 * sum + _windowSize) / (2 * _windowSize)); };
  return {mean(_rSum), mean(_gSum), mean(_bSum), mean(_aSum)};
}

Color32 LinearBlur::GetPixelWithXCheck(int x, int y) {
  x = std::clamp(x, 0, _sourceWidth - 1);
  return _sourceImage[static_cast<std::size_t>(y) * _sourceWidth + x];
}

Color32 LinearBlur::GetPixelWithYCheck(int x, int y) {
  y = std::clamp(y, 0, _sourceHeight - 1);
  return _sourceImage[static_cast<std::size_t>(y) * _sourceWidth + x];
}
