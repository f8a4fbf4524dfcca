/*
 * Gets a glyph texture from the cache at the canvas scale, then sizes and aligns it inside the
 * screen rectangle for drawing. Local scale stays out of the cache's inputs, so animating it
 * stretches the existing texture without rendering glyphs again.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

namespace engine {

const std::shared_ptr<Texture2D>& Text::Render(Rect& screenRect) {
  RectTransform* rt = rectTransform();
  Canvas* root = canvas();
  float scale = root ? root->scaleFactor() : 1.0f;
  Rect r = rt->ScreenRect();
  // Glyphs render at the canvas scale; the transform's own scale stretches the result.
  Vector2 size = rt->size() * scale;
  // A width of 100 at canvas scale 2 is 200 pixels; with a local scale of 1.5 the screen rectangle
  // is 300 wide, so the stretch is 1.5.
  Vector2 stretch{size.x > 0 ? r.width / size.x : 1.0f, size.y > 0 ? r.height / size.y : 1.0f};
  TextLayoutSettings settings;
  // Zero means no limit to the layout, so a box narrower than a pixel is raised to 1 to keep
  // wrapping on.
  settings.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1, static_cast<int>(size.x)) : 0;
  settings.maxHeight = verticalOverflow == VerticalWrapMode::Truncate ? std::max(1, static_cast<int>(size.y)) : 0;
  settings.lineSpacing = lineSpacing;
  settings.alignment = alignment;
  int pixelSize = static_cast<int>(std::lround(fontSize * scale));
  const auto& texture = cache_.Update(text, font ? font : Font::Default(), pixelSize, settings);
  // The output rectangle is left unwritten here, so callers must test the texture first.
  if (!texture) return texture;
  float w = texture->width() * stretch.x, h = texture->height() * stretch.y;
  // Whole pixels keep the glyphs sharp.
  screenRect = {std::round(r.x + (r.width - w) * HorizontalFraction(alignment)),
                std::round(r.y + (r.height - h) * VerticalFraction(alignment)), w, h};
  return texture;
}

void Text::Draw() {
  Color c = FinalColor();
  if (c.a <= 0 || text.empty()) return;
  Rect at;
  const auto& texture = Render(at);
  if (texture) Graphics::DrawTexture(at, texture, {0, 0, 1, 1}, c);
}

}  // namespace engine
