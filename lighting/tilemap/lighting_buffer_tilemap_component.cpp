/*
 * Casts shadows from a map's collider outlines, open edges first and closed polygons after. Shadow
 * puts the negated light position into Base::polyOffset, and both passes read it from there.
 * Calling ShadowEdge or ShadowPolygon alone therefore needs that field set beforehand, and neither
 * checks the collider type itself.
 */
#include "lighting/tilemap/lighting_buffer_tilemap_component.h"

#include "engine/core/transform.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_buffer_base.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace {

using Base = LightingBufferBase;

// One outline list with its edge lists, shifted by minus the light's position only.
void DrawOutlines(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, bool closed, float lightSizeSquared,
                  float z) {
  const Polygon2DPtrList& outlines = closed ? id.polygonColliders : id.edgeColliders;
  if (outlines.empty()) return;
  Base::polygons = &outlines;
  // The edge lists are asked for with the same flag that chose the outlines, so the two match.
  Base::polygonPairs = &id.ColliderPairs(closed);
  // The outlines are in world units already.
  Base::scale = {1, 1};
  LightingBufferShadow::Draw(buffer, outlines, *Base::polygonPairs, lightSizeSquared, z, Base::polyOffset, Base::scale);
}

}  // namespace

void LightingBufferTilemapComponent::Shadow(LightingBuffer2D& buffer, LightingTilemapCollider2D& id,
                                            float lightSizeSquared, float z) {
  if (id.colliderType != LightingTilemapCollider2D::ColliderType::Collider || !buffer.lightSource) return;
  const engine::Vector3 light = buffer.lightSource->transform()->position();
  // For a light at (3, -2) the offset is (-3, 2), so an outline point at (5, 1) lands at (2, 3)
  // relative to the light.
  Base::polyOffset = {-static_cast<double>(light.x), -static_cast<double>(light.y)};
  ShadowEdge(buffer, id, lightSizeSquared, z);
  ShadowPolygon(buffer, id, lightSizeSquared, z);
}

void LightingBufferTilemapComponent::ShadowEdge(LightingBuffer2D& buffer, LightingTilemapCollider2D& id,
                                                float lightSizeSquared, float z) {
  DrawOutlines(buffer, id, false, lightSizeSquared, z);
}

void LightingBufferTilemapComponent::ShadowPolygon(LightingBuffer2D& buffer, LightingTilemapCollider2D& id,
                                                   float lightSizeSquared, float z) {
  DrawOutlines(buffer, id, true, lightSizeSquared, z);
}
