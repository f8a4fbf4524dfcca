#pragma once
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/vector.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// An orthographic camera looking along its object's +z axis (y up). Each frame every enabled
// camera renders: first those with a target texture, then the screen cameras, each group by
// `depth` (then enabling order). A camera switched on during the frame still renders in that
// frame if its turn has not passed. Per camera:
//   OnPreCull (components on its object) → clear → renderers it sees, by sorting layer, order,
//   then distance → meshes from Graphics::DrawMesh → OnPostRender (its object's components, its
//   target bound, GL in world space) → OnRenderObject (every live component).
class Camera : public Behaviour {
 public:
  bool orthographic = true;  // kept as a setting: projection is always orthographic
  // Half the view's height in world units.
  float orthographicSize = 5;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19215688f, 0.3019608f, 0.4745098f, 0};
  // Renders into this texture instead of the screen when set.
  std::shared_ptr<RenderTexture> targetTexture;
  bool allowHDR = true;   // kept as a setting: the target's format decides the range
  bool allowMSAA = true;  // kept as a setting: targets are single-sampled
  // Layers (bits of GameObject::layer) this camera draws.
  int cullingMask = -1;
  float depth = 0;

  // Width over height: the target's unless set.
  float aspect() const;
  void SetAspect(float value) { aspect_ = value; }
  void ResetAspect() { aspect_ = 0; }
  // Pixel size of what it renders into.
  int pixelWidth() const;
  int pixelHeight() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  // Screen points are pixels from the bottom left of the target; z is the distance along the view.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // Viewport points run from (0, 0) at the bottom left to (1, 1) at the top right.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;

  // The first enabled camera tagged "MainCamera"; none if there is none.
  static Camera* main();
  // The camera rendering now (inside its callbacks); none between cameras.
  static Camera* current();
  // Every enabled camera on an active object, in enabling order.
  static const std::vector<Camera*>& allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

  // From OnPreCull: this time the camera draws nothing, not even its clear, and runs no later
  // hooks; its target keeps the picture it holds (it is not even bound).
  void KeepTargetThisRender() { keepTarget_ = true; }

  // Engine-internal: renders this camera now (the frame's render pass calls it).
  void Render();
  // Engine-internal: last frame this camera rendered in.
  int renderedFrame = -1;

  // Whether this camera draws `r` where it stands now (its layer, its exclusive camera, the
  // view); worldToCamera is this camera's worldToCameraMatrix().
  bool Sees(const class Renderer& r, const Matrix4x4& worldToCamera) const;

 private:
  RenderTexture* activeTarget() const;
  // The renderers that may stand in this camera's view, in enabling order.
  const std::vector<class Renderer*>& Candidates() const;
  float aspect_ = 0;
  bool keepTarget_ = false;
};

}  // namespace engine
