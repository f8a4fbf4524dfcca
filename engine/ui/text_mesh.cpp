/*
 * Places a cached text texture as a quad in the object's space and transforms it to the world.
 * Both bounds and Submit start from Render, so they agree on the box, and either can cause glyphs
 * to be rendered, which is why the cache is mutable. Wrap width and height limit keep their zero
 * defaults, so lines break only at newlines.
 */
#include "engine/ui/text_mesh.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/render_queue.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace engine {

TextMesh::TextMesh() { sharedMaterial = SpriteRenderer::DefaultMaterial(); }

const std::shared_ptr<Texture2D>& TextMesh::Render(Vector2& min, Vector2& max) const {
  TextLayoutSettings settings;
  settings.lineSpacing = lineSpacing;
  // The layout reads only the horizontal part, so the upper row stands for all; the anchor shifts
  // the whole box further down.
  settings.alignment = alignment == TextAlignment::Left     ? TextAnchor::UpperLeft
                       : alignment == TextAlignment::Center ? TextAnchor::UpperCenter
                                                            : TextAnchor::UpperRight;
  const auto& texture = cache_.Update(text, font ? font : Font::Default(), fontSize, settings);
  if (!texture) return texture;
  float unit = std::isfinite(characterSize) ? characterSize * 0.1f : 0.1f;
  Vector2 size{texture->width() * unit, texture->height() * unit};
  // A texture 200 x 40 at characterSize 1 is 20 x 4 units; anchored UpperCenter it starts at (-10,
  // -4), so the text hangs below the object's position.
  min = {-size.x * HorizontalFraction(anchor), -size.y * VerticalFraction(anchor)};
  max = min + size;
  return texture;
}

Bounds TextMesh::bounds() const {
  Vector2 lo, hi;
  if (!Render(lo, hi)) return Bounds(transform()->position(), {});
  Bounds local;
  local.SetMinMax({lo.x, lo.y, 0}, {hi.x, hi.y, 0});
  return WorldBounds(local);
}

void TextMesh::Submit(RenderQueue& queue) {
  Vector2 lo, hi;
  const auto& texture = Render(lo, hi);
  if (!texture || !sharedMaterial) return;
  Matrix4x4 m = transform()->localToWorldMatrix();
  // The corners run from bottom left through bottom right, with v = 0 at the bottom to match the
  // bitmap's row 0.
  Vertex quad[4] = {
      {m.MultiplyPoint3x4({lo.x, lo.y, 0}), {0, 0, 0}, color},
      {m.MultiplyPoint3x4({hi.x, lo.y, 0}), {1, 0, 0}, color},
      {m.MultiplyPoint3x4({hi.x, hi.y, 0}), {1, 1, 0}, color},
      {m.MultiplyPoint3x4({lo.x, hi.y, 0}), {0, 1, 0}, color},
  };
  queue.AddQuad(*this, sharedMaterial.get(), texture, quad);
}

}  // namespace engine
