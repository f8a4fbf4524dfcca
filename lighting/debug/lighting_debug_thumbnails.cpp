#include "lighting/debug/lighting_debug_thumbnails.h"

#include <algorithm>
#include <memory>

#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_main_buffer_2d.h"
#include "lighting/debug/lighting_debug_overlay.h"

namespace {

constexpr engine::Color kFrame{0, 0, 0, 0.7f};

// Copies the texture as it is: a light buffer's or light map's alpha means nothing on screen.
const engine::Material* CopyMaterial() {
  static std::unique_ptr<engine::Material> material;
  if (!material)
    if (const engine::Shader* shader = engine::Shader::TryFind("Hidden/BlitCopy"))
      material = std::make_unique<engine::Material>(shader);
  return material.get();
}

// The row being laid out, left to right, in screen pixels.
struct Row {
  float x, y, height, gap, right;
  int drawn = 0;

  // One thumbnail of the given width on a dark frame; false when it no longer fits.
  bool Add(float width, const std::shared_ptr<engine::RenderTexture>& texture) {
    if (x + width > right) return false;
    engine::Graphics::DrawTexture({x - 1, y - 1, width + 2, height + 2}, nullptr, {0, 0, 1, 1}, kFrame);
    engine::Graphics::DrawTexture({x, y, width, height}, texture, {0, 0, 1, 1}, engine::Color::white(),
                                  CopyMaterial());
    x += width + gap;
    ++drawn;
    return true;
  }
};

}  // namespace

int LightingDebugThumbnails::Draw() {
  const int screenWidth = engine::Screen::width(), screenHeight = engine::Screen::height();
  if (screenWidth <= 0 || screenHeight <= 0) return 0;
  const float height = std::max(16.0f, static_cast<float>(screenHeight) / 8);
  const float gap = std::max(2.0f, height / 16);
  const float bottom = static_cast<float>(screenHeight) * LightingDebugOverlay::kHudBand;
  Row row{gap + 1, bottom + gap + 1, height, gap, static_cast<float>(screenWidth) - gap};
  for (const LightingMainBuffer2D* main : LightingMainBuffer2D::list) {
    const auto& texture = main->renderTexture;
    if (!texture || texture->height() <= 0) continue;
    const float aspect = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
    if (!row.Add(height * aspect, texture)) return row.drawn;
  }
  for (const LightingBuffer2D* buffer : LightingBuffer2D::GetList())
    if (!buffer->free && buffer->renderTexture && !row.Add(height, buffer->renderTexture)) break;
  return row.drawn;
}
