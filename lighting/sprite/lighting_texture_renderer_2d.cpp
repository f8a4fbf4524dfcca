/*
 * Keeps the enabled lit textures in a list and tests each against a camera by distance alone,
 * ignoring the screen's shape.
 */
#include "lighting/sprite/lighting_texture_renderer_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"

std::vector<LightingTextureRenderer2D*>& LightingTextureRenderer2D::Registry() {
  static std::vector<LightingTextureRenderer2D*> list;
  return list;
}

const std::vector<LightingTextureRenderer2D*>& LightingTextureRenderer2D::GetList() { return Registry(); }

void LightingTextureRenderer2D::OnEnable() { Registry().push_back(this); }
void LightingTextureRenderer2D::OnDisable() { std::erase(Registry(), this); }

bool LightingTextureRenderer2D::InCamera(const engine::Camera* camera) const {
  if (!camera) return false;
  const float o = camera->orthographicSize;
  const engine::Vector3 a = transform()->position(), b = camera->transform()->position();
  const float distance = engine::Vector2{a.x - b.x, a.y - b.y}.magnitude();
  // The radius is the geometric mean of two widened half-extents: with o = 5 and size (1, 3) it is
  // √(8.5 × 10.5), about 9.45.
  return distance < std::sqrt((1.5f * o + size.x) * (1.5f * o + size.y));
}
