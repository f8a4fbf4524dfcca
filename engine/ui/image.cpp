/*
 * Works out the screen rectangle of a sprite or plain fill and draws it in one textured call,
 * turning the sprite's UV corners into an origin and a size.
 */
#include "engine/ui/image.h"

#include "engine/render/graphics.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Rect Image::DrawRect() {
  RectTransform* rt = rectTransform();
  Rect r = rt->ScreenRect();
  if (!preserveAspect || !sprite || r.width <= 0 || r.height <= 0) return r;
  Rect s = sprite->rect();
  if (s.width <= 0 || s.height <= 0) return r;
  float aspect = s.width / s.height;
  // A 200 x 100 rectangle with a square sprite has ratio 2 > 1, so the width becomes 100 and, with
  // pivot 0.5, x moves right by 50.
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    r.x += (r.width - w) * rt->pivot.x;
    r.width = w;
  } else {
    float h = r.width / aspect;
    r.y += (r.height - h) * rt->pivot.y;
    r.height = h;
  }
  return r;
}

void Image::Draw() {
  Color c = FinalColor();
  if (c.a <= 0) return;
  if (!sprite) {
    Graphics::DrawTexture(DrawRect(), nullptr, {0, 0, 1, 1}, c);
    return;
  }
  if (!sprite->texture() || sprite->texture()->destroyed()) return;
  Vector2 uv0 = sprite->uvMin(), uv1 = sprite->uvMax();
  Graphics::DrawTexture(DrawRect(), sprite->texture(), {uv0.x, uv0.y, uv1.x - uv0.x, uv1.y - uv0.y}, c);
}

}  // namespace engine
