#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "lighting/manager/lighting_manager_2d_materials.h"
#include "lighting/settings/camera_settings.h"
#include "lighting/settings/lighting2d.h"

namespace engine {
class Camera;
}

// The scene's lighting manager: keeps the materials and the main buffers (one light map per
// served camera) in step with the settings, switches them on and off, and runs the additive
// light pass. While `disableEngine` is set the lighting frame does no work.
class LightingManager2D : public engine::Behaviour {
 public:
  // Render layer of every object the lighting frame creates.
  static constexpr int lightingLayer = 8;
  static constexpr bool culling = true;
  // Camera depths that fix the render order of the off-screen cameras: every light-buffer
  // camera, then every main-buffer camera; the game camera draws the screen after both.
  static constexpr float lightBufferCameraDepth = -200;
  static constexpr float mainBufferCameraDepth = -100;

  // What the off-screen cameras draw of the scene: nothing in the standard pipeline, which draws
  // after rendering; their own meshes on the lighting layer in the scriptable one.
  static int PipelineCullingMask() {
    return Lighting2D::renderingPipeline == RenderingPipeline::Scriptable ? 1 << lightingLayer : 0;
  }

  // The cameras served, in order.
  std::vector<CameraSettings> cameraSettings{CameraSettings{}};
  // Shows the debug overlay (F3, or Left Control + Left Shift + L).
  bool debug = false;
  // Switches the whole lighting frame off while set (one frame after a screen-width change,
  // or when an atlas page overflowed).
  bool disableEngine = false;
  LightingManager2DMaterials materials;
  int version = 0;

  static inline engine::Ref<LightingManager2D> instance;
  // Whether the default profile has been applied in this run.
  static inline bool initialized = false;

  // The current manager: the recorded instance, else the first in the scene, else a new one
  // on its own object "Dirivevu Rezoder 2O".
  static LightingManager2D* Get();
  // The current manager if there is one; never creates (look-ups made while creating one).
  static LightingManager2D* Find();
  // Records this manager as the instance, puts its object at the origin and serves the
  // main camera only.
  void Initialize();
  // The camera of entry id: none for an empty entry, the custom camera, or the main camera
  // (looked up once per frame: every light and buffer asks).
  engine::Camera* GetCamera(int id) const;
  // The sun direction in radians.
  static float GetSunDirection();
  // One additive quad for every visible additive light.
  void DrawAdditiveLights();

  void Awake() override;
  void Update() override;
  void OnRenderObject() override;
  void OnDestroy() override;

 private:
  void ApplyHdrChange();
  void EnsureMainBuffers();
  void UpdateDebugToggle();
  // Switches every main buffer on or off; false when the engine is disabled this frame.
  bool SwitchMainBuffers();
  void RemoveDuplicates();
  engine::Camera* MainCamera() const;
  mutable engine::Ref<engine::Camera> mainCamera_;
  mutable int mainCameraFrame_ = -1;
};
