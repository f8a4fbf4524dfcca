/*
 * Draws a collider's shadow, or the mask of its shape, into a light's buffer. Both shadow entries
 * go through PrepareShadow, which leaves the outlines, scale and offset in the static fields of
 * LightingBufferBase, and then pass these on to the shadow drawing. Those fields are shared, so
 * they describe only the object prepared last. Mask needs none of this set-up: it works out a
 * brightness and draws the triangles itself.
 */
#include "lighting/collider/lighting_buffer_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/gl.h"
#include "engine/render/sprite_renderer.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_buffer_base.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/collider/shadow_occlusion.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/graphics/max2d_matrix.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

// Minus the light's position: moves world geometry into the buffer's space.
Vector2D LightOffset(const LightingSource2D& light) {
  const engine::Vector3 p = light.transform()->position();
  // A light at (3, -2) gives (-3, 2), so a world point at (5, 0) lands at (2, 2) from the light.
  return {-static_cast<double>(p.x), -static_cast<double>(p.y)};
}

}  // namespace

namespace {

// The shared set-up of both shadow passes: the object's world polygons and edge lists in
// LightingBufferBase, with the light's offset; false when it casts nothing into this buffer
// (out of reach, hidden, no outline, or no edge lists as for a mesh).
bool PrepareShadow(LightingBuffer2D& buffer, LightingCollider2D& id) {
  if (!id.Reaches(buffer) || ShadowOcclusion::IsHidden(id)) return false;
  VirtualSpriteRenderer& renderer = LightingBufferBase::spriteRenderer;
  // Must come before the two outline requests, which are both handed this record.
  id.SetUpShapeRenderer(renderer);

  const engine::Transform& t = *id.transform();
  const Polygon2DPtrList* polygons = id.shape.GetPolygons_World_ColliderType(t, &renderer);
  if (!polygons || polygons->empty()) return false;
  const Pair2DListList* pairs = id.shape.GetPolygons_Pair_World_ColliderType(t, &renderer);
  if (!pairs) return false;

  // Stored only once both lists are there. After a false return the fields still hold an earlier
  // object's lists, so the callers must not draw.
  LightingBufferBase::polygons = polygons;
  LightingBufferBase::polygonPairs = pairs;
  // The polygons are already in world space, so they need no further scaling.
  LightingBufferBase::scale = {1, 1};
  LightingBufferBase::offset = LightOffset(*buffer.lightSource);
  return true;
}

}  // namespace

void LightingBufferCollider::Shadow(LightingBuffer2D& buffer, LightingCollider2D& id, float lightSizeSquared, float z) {
  if (!PrepareShadow(buffer, id)) return;
  LightingBufferShadow::Draw(buffer, *LightingBufferBase::polygons, *LightingBufferBase::polygonPairs, lightSizeSquared,
                             z, LightingBufferBase::offset, LightingBufferBase::scale);
}

void LightingBufferCollider::LWRP::Shadow(LightingBuffer2D& buffer, LightingCollider2D& id, float z,
                                          BufferShadowRenderer& shadowRenderer) {
  if (!PrepareShadow(buffer, id)) return;
  LightingBufferShadow::LWRP::Draw(buffer, *LightingBufferBase::polygons, *LightingBufferBase::polygonPairs, z,
                                   LightingBufferBase::offset, LightingBufferBase::scale, shadowRenderer);
}

float LightingBufferCollider::MaskBrightness(const LightingCollider2D& id, const LayerSetting& layerSetting,
                                             double offsetY) {
  // Tested before the layer's effect, so an Invisible object is black whatever the layer says.
  if (id.maskMode == LightingMaskMode::Invisible) return 0;
  if (layerSetting.effect != LightingLayerEffect::InvisibleBellow) return 1;
  const float m = layerSetting.maskEffectDistance;
  // With a distance of 0.5 and an offsetY of -0.25 this is -0.5 + 1 = 0.5, half brightness.
  const float a = static_cast<float>(offsetY) / m + 2 * m;
  // A distance of 0 divides by zero: the brightness stays a brightness (NaN reads as hidden).
  const float brightness = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f);
  // The shared colour is set on this path only; Mask takes its colour from the return value.
  LightingBufferBase::color = {brightness, brightness, brightness, 1};
  return brightness;
}

void LightingBufferCollider::Mask(LightingBuffer2D& buffer, LightingCollider2D& id, const LayerSetting& layerSetting,
                                  float z) {
  if (!id.Reaches(buffer)) return;
  const MeshVertices* triangles = id.shape.GetMesh_Vertices_MaskType(*id.transform());
  if (!triangles || triangles->veclist.empty()) return;
  const Vector2D offset = LightOffset(*buffer.lightSource);
  const float a = MaskBrightness(id, layerSetting, offset.y);
  // Set once before the first triangle, as the whole mask has one brightness; at 0 the triangles
  // are still drawn, in black.
  engine::GL::Color({a, a, a, 1});
  for (const MeshVertice& triangle : triangles->veclist)
    Max2DMatrix::DrawTriangle(triangle.a, triangle.b, triangle.c, offset, z);
  ++LightingDebug::maskGenerations;
}
