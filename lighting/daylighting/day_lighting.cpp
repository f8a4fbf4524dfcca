/*
 * Runs the day pass and supplies its soft-edge and batching helpers. Draw finishes shadows and
 * masks before ShadowDarkness brightens the whole view, because the lift has to act on the
 * completed map. PenumbraStrip only emits vertices, so it belongs between a BeginShadowBatch that
 * returned true and EndShadowBatch; one static flag tracks that batch.
 */
#include "lighting/daylighting/day_lighting.h"

#include <cmath>

#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "lighting/daylighting/day_lighting_collider.h"
#include "lighting/daylighting/day_lighting_tilemap.h"
#include "lighting/graphics/lighting2d_utility.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/render/lighting2d_render.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/sprite/tint_color.h"

using engine::GL;

void DayLighting::Draw(engine::Camera* camera, Vector2D offset, float z) {
  manager = LightingManager2D::Find();
  if (!manager || !camera) return;
  DayLightingCollider::Shadow(camera, offset, z);
  DayLightingTilemap::Shadow(camera, offset, z);
  DayLightingCollider::Mask(camera, offset, z);
  ShadowDarkness(camera, z);
}

void DayLighting::ShadowDarkness(engine::Camera* camera, float z) {
  color = {0.5f, 0.5f, 0.5f, 1 - Lighting2D::dayLightingSettings.shadowDarkness};
  // The negated test also returns on a NaN alpha; a darkness of 0.995 leaves about 0.005 and draws
  // nothing.
  if (!(color.a > 0.01f)) return;  // it would change nothing
  LightingManager2D* m = LightingManager2D::Find();
  material = m ? m->materials.GetAdditive() : nullptr;
  const auto size = Lighting2DRender::GetSize(camera);
  if (!material || !size) return;
  material->mainTexture = nullptr;
  SetTintColor(*material, color);
  // The additive shader doubles colour and alpha alike; the vertex alpha of one half undoes the
  // second doubling, so the map is lifted by exactly 1 - shadowDarkness (a darkness of 0.5
  // leaves shadows at half light instead of lifting them away).
  Lighting2DUtility::Max2D::DrawImage(*material, Vector2D(0, 0), Vector2D(size->x, size->y), z,
                                      engine::Color{1, 1, 1, 0.5f});
}

void DayLighting::PenumbraStrip(const DoublePair2D& corner, const Vector2D& offset, double w, float z) {
  constexpr double pi2 = 1.5707963705062866;  // pi / 2 in single precision
  const Vector2D& a = *corner.A;
  const Vector2D& b = *corner.B;
  const Vector2D& c = *corner.C;
  const Vector2D pA = a + offset, pB = b + offset;
  Vector2D zA = pA, zB = pB, zC = pB;
  // Each angle is an edge's outward normal. With A (0,0), B (1,0), C (1,1), theta1 is 3pi/2,
  // pointing down, and theta2 is 0, pointing right, so zB and zC leave a gap at B.
  const double theta1 = std::atan2(a.y - b.y, a.x - b.x) + pi2;
  const double theta2 = std::atan2(b.y - c.y, b.x - c.x) + pi2;
  zA.Push(theta1, w);
  zB.Push(theta1, w);
  zC.Push(theta2, w);
  auto emit = [z](float u, float v, const Vector2D& p) {
    GL::TexCoord2(u, v);
    GL::Vertex3(static_cast<float>(p.x), static_cast<float>(p.y), z);
  };
  // Three triangles: the first two form the strip along AB, the third fills the gap at B between
  // zB and zC.
  emit(0, 0, pB);
  emit(0.5f, 0, pA);
  emit(0.5f, 1, zA);
  emit(0, 1, zA);
  emit(0.5f, 1, zB);
  emit(0.5f, 0, pB);
  emit(0, 1, zB);
  emit(0.5f, 0, pB);
  emit(0.5f, 1, zC);
}

bool DayLighting::BeginShadowBatch() {
  // Batches do not nest: a second call joins the open one, and the first EndShadowBatch closes it
  // for every caller.
  if (shadowBatchOpen_) return true;
  LightingManager2D* m = LightingManager2D::Find();
  engine::Material* shadowBlur = m ? m->materials.GetShadowBlur() : nullptr;
  if (!shadowBlur || !shadowBlur->SetPass(0)) return false;
  GL::Begin(GL::TRIANGLES);
  shadowBatchOpen_ = true;
  return true;
}

void DayLighting::EndShadowBatch() {
  if (!shadowBatchOpen_) return;
  GL::End();
  shadowBatchOpen_ = false;
}
