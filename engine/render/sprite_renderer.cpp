/*
 * Turns a sprite into one coloured, textured quad in world space for the render queue, and reports
 * the world box it covers. The box is kept until the transform's version or the sprite changes,
 * while the quad is built anew at each Submit().
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/render_queue.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {

SpriteRenderer::SpriteRenderer() { sharedMaterial = DefaultMaterial(); }

// The sprite is stored before the owner is told, so bounds asked for during the notification
// already use the new one.
SpriteRenderer::SpriteSlot& SpriteRenderer::SpriteSlot::operator=(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  owner_.BoundsChanged();
  return *this;
}

// One material serves every renderer that keeps the default, so editing it changes them all.
std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() {
  static auto material = std::make_shared<Material>(Shader::Find("Sprites/Default"));
  return material;
}

Bounds SpriteRenderer::bounds() const {
  // Without a sprite the box has no size and sits at the object's position.
  if (!sprite) return Bounds(transform()->position(), {});
  const unsigned long long version = transform()->version();
  if (version != cachedVersion_ || sprite->GetInstanceID() != cachedSprite_) {
    cachedBounds_ = WorldBounds(sprite->bounds());
    cachedVersion_ = version;
    cachedSprite_ = sprite->GetInstanceID();
  }
  return cachedBounds_;
}

void SpriteRenderer::Submit(RenderQueue& queue) {
  if (!sprite || !sprite->texture() || sprite->texture()->destroyed() || !sharedMaterial) return;
  Bounds local = sprite->bounds();
  Vector3 lo = local.min(), hi = local.max();
  Vector2 uv0 = sprite->uvMin(), uv1 = sprite->uvMax();
  // Mirroring moves every corner to the other side of the pivot with its texture coordinate.
  if (flipX) {
    // With lo.x = -1 and hi.x = 3 the flip gives 1 and -3, while uv0 stays paired with lo. From
    // here lo may exceed hi, and a single flip reverses the quad's winding.
    lo.x = -lo.x;
    hi.x = -hi.x;
  }
  if (flipY) {
    lo.y = -lo.y;
    hi.y = -hi.y;
  }
  Matrix4x4 m = transform()->localToWorldMatrix();
  // Corners bottom left, bottom right, top right, top left; texture corners follow the geometry.
  Vertex quad[4] = {
      {m.MultiplyPoint3x4({lo.x, lo.y, 0}), {uv0.x, uv0.y, 0}, color},
      {m.MultiplyPoint3x4({hi.x, lo.y, 0}), {uv1.x, uv0.y, 0}, color},
      {m.MultiplyPoint3x4({hi.x, hi.y, 0}), {uv1.x, uv1.y, 0}, color},
      {m.MultiplyPoint3x4({lo.x, hi.y, 0}), {uv0.x, uv1.y, 0}, color},
  };
  queue.AddQuad(*this, sharedMaterial.get(), sprite->texture(), quad);
}

}  // namespace engine
