#pragma once
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace engine {
class Camera;
class Texture;
}  // namespace engine

// A texture drawn as light into the light map, centred on the object, size units on each side.
class LightingTextureRenderer2D : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Texture> texture;
  engine::Color color{1, 1, 1, 1};  // the tint
  engine::Vector2 size{1, 1};       // half-size in world units

  // Enabled lit textures, in enabling order.
  static const std::vector<LightingTextureRenderer2D*>& GetList();

  // Strict: the plane distance to the camera is below √((1.5 o + size.x) × (1.5 o + size.y)),
  // o being the camera's orthographic size.
  bool InCamera(const engine::Camera* camera) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  static std::vector<LightingTextureRenderer2D*>& Registry();
};
