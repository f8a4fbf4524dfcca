/*
 * Draws the day-lit colliders near the camera in two separate passes: black shadow fills with
 * optional soft edges, and sprite masks. Each pass takes a coarse list of nearby colliders,
 * filters it with its own test, then writes the current object's placement into shared members
 * that the drawing calls read. Masks go through the sprite atlas in one batch when a page exists,
 * otherwise sprite by sprite with the sprite's own texture.
 */
#include "lighting/daylighting/day_lighting_collider.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/daylighting/day_lighting.h"
#include "lighting/daylighting/day_lighting_shadow.h"
#include "lighting/graphics/lighting_graphics.h"
#include "lighting/graphics/max2d_matrix.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"

using engine::GL;

namespace {

// The colliders that may stand within InCamera's reach of the camera.
const std::vector<LightingCollider2D*>& NearCamera(const engine::Camera& camera) {
  // Only a coarse cut: callers still test each collider with InCamera. The absolute value keeps
  // the radius positive for a negative orthographic size; a size of 5 or -5 gives 10.
  const engine::Vector3 p = camera.transform()->position();
  return LightingCollider2D::Near({p.x, p.y}, 2 * std::fabs(camera.orthographicSize));
}

}  // namespace

bool DayLightingCollider::CastsDayShadow(LightingCollider2D& collider, engine::Camera& camera) {
  return collider.dayHeight && collider.height > 0 && collider.shape.colliderType != ColliderType::Mesh &&
         collider.InCamera(camera);
}

void DayLightingCollider::Shadow(engine::Camera* camera, Vector2D offset, float z) {
  if (!camera) return;
  // Radians to degrees: a sun direction of 1.5708 becomes about 90.
  const float direction = LightingManager2D::GetSunDirection() * 57.29578f;
  const bool penumbra = Lighting2D::commonSettings.drawSunPenumbra;
  const double width = Lighting2D::dayLightingSettings.sunPenumbra;
  bool open = false;
  for (LightingCollider2D* collider : NearCamera(*camera)) {
    if (!CastsDayShadow(*collider, *camera)) continue;
    id = collider;
    shadow = collider->GetDayLightingShadow(direction);
    if (!shadow || shadow->meshTriangles.empty()) continue;
    // The batch opens at the first collider that has triangles, so a view without shadows never
    // sets the material. Returning here leaves nothing to close, because no batch was opened.
    if (!open && !(open = DayLighting::BeginShadowBatch())) return;  // no shadow-blur material
    const engine::Vector3 p = collider->transform()->position();
    objectOffset.Set(p.x + offset.x, p.y + offset.y);
    // Set again for each collider, since the soft edge of the previous one leaves the colour
    // white.
    GL::Color(engine::Color{0, 0, 0, 1});
    GL::TexCoord2(Max2DMatrix::c_x, Max2DMatrix::c_y);
    const auto& v = shadow->meshVertices;
    for (int index : shadow->meshTriangles) {
      // The shadow's points are relative to the object, so its position is added here: a point at
      // (1, 0) of an object at (10, 4), with the camera offset (-8, -4), is drawn at (3, 0).
      const Vector2D& q = v[index];
      GL::Vertex3(static_cast<float>(q.x + objectOffset.x), static_cast<float>(q.y + objectOffset.y), z);
    }
    if (!penumbra) continue;
    GL::Color(engine::Color{1, 1, 1, 1});
    for (const DoublePair2DList& corners : shadow->polygonsPairs)
      for (const DoublePair2D& corner : corners) DayLighting::PenumbraStrip(corner, objectOffset, width, z);
  }
  if (open) DayLighting::EndShadowBatch();
}

bool DayLightingCollider::DrawsDayMask(LightingCollider2D& collider, engine::Camera& camera) {
  return collider.generateDayMask && collider.shape.maskType == MaskType::Sprite && collider.spriteRenderer &&
         collider.shape.originalSprite && collider.InCamera(camera);
}

// Fills the shared placement that the next sprite draw reads, so it must run for each collider
// before its draw; otherwise the sprite lands where the previous one was. Rotation is passed to
// the draw call separately.
void DayLightingCollider::PlaceMask(const LightingCollider2D& collider, Vector2D offset) {
  const engine::Vector3 p = collider.transform()->position();
  objectOffset2 = {static_cast<float>(p.x + offset.x), static_cast<float>(p.y + offset.y)};
  scale = {1, 1};
}

void DayLightingCollider::Mask(engine::Camera* camera, Vector2D offset, float z) {
  if (!camera) return;
  // Both are needed: with the setting on but no page yet, the masks are still drawn, from the
  // sprites' own textures.
  if (Lighting2D::atlasSettings.lightingSpriteAtlas && SpriteAtlasManager::atlasPage)
    WithAtlas::Mask(camera, offset, z);
  else
    WithoutAtlas::Mask(camera, offset, z);
}

void DayLightingCollider::WithAtlas::Mask(engine::Camera* camera, Vector2D offset, float z) {
  LightingManager2D* manager = LightingManager2D::Find();
  engine::Material* material = manager ? manager->materials.GetAtlasMaterial() : nullptr;
  if (!material) return;
  bool open = false;
  for (LightingCollider2D* collider : NearCamera(*camera)) {
    if (!DrawsDayMask(*collider, *camera)) continue;
    LightingColliderShape& shape = collider->shape;
    // A copy on an older page counts as missing.
    if (!shape.atlasSprite || !SpriteAtlasManager::IsOnCurrentPage(shape.atlasSprite.get()))
      shape.atlasSprite = SpriteAtlasManager::RequestSprite(shape.originalSprite.get(), SpriteAtlasRequest::Type::WhiteMask);
    // The request may give nothing yet; the mask is then left out for this frame and asked for
    // again on the next draw.
    if (!shape.atlasSprite) continue;  // on the page from a later frame
    if (!open) {
      // Checked before Begin, so the early return leaves no batch open.
      if (!material->SetPass(0)) return;
      GL::Begin(GL::TRIANGLES);
      GL::Color(engine::Color{1, 1, 1, 1});
      open = true;
    }
    PlaceMask(*collider, offset);
    spriteRenderer.sprite = shape.atlasSprite;
    spriteRenderer.flipX = collider->spriteRenderer->flipX;
    spriteRenderer.flipY = collider->spriteRenderer->flipY;
    LightingGraphics::WithAtlas::DrawSpriteDay(spriteRenderer, objectOffset2, scale,
                                               collider->transform()->eulerAngles().z, z);
  }
  if (open) GL::End();
  spriteRenderer.sprite = nullptr;
}

void DayLightingCollider::WithoutAtlas::Mask(engine::Camera* camera, Vector2D offset, float z) {
  LightingManager2D* manager = LightingManager2D::Find();
  engine::Material* material = manager ? manager->materials.GetWhiteSprite() : nullptr;
  if (!material) return;
  for (LightingCollider2D* collider : NearCamera(*camera)) {
    if (!DrawsDayMask(*collider, *camera)) continue;
    PlaceMask(*collider, offset);
    // The material is shared and each sprite may have another texture, so it is set before every
    // draw and these masks cannot share one batch.
    material->mainTexture = collider->shape.originalSprite->texture();
    LightingGraphics::WithoutAtlas::DrawSprite(*material, *collider->spriteRenderer, objectOffset2, scale,
                                               collider->transform()->eulerAngles().z, z);
  }
  // Leaves the shared material without a reference to the last sprite's texture.
  material->mainTexture = nullptr;
}
