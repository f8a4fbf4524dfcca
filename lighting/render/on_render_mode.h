#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

class LightingMainBuffer2D;

// The overlay object of one camera ("On Render"): a square mesh renderer covering the view,
// drawn by the game camera in the settings' sorting slot with the main buffer's material.
class OnRenderMode : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> regularCamera;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::MeshFilter> meshFilter;

  // Enabled overlays, in enabling order.
  static inline std::vector<OnRenderMode*> list;

  // The camera's overlay, made under its main buffer when there is none.
  static OnRenderMode* Get(engine::Camera* camera, LightingMainBuffer2D* mainBuffer);
  void Initialize(engine::Camera* camera, LightingMainBuffer2D* mainBuffer);
  // Covers the camera's view just in front of its near plane.
  void UpdatePosition();
  // The renderer's sorting slot from the settings.
  void ApplySortingLayer();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
};
