#pragma once
#include "engine/core/object.h"
#include "engine/render/camera.h"

class LightingMainBuffer2D;

// One camera the lighting manager serves.
struct CameraSettings {
  enum class CameraType { MainCameraTag = 0, Custom = 1 };

  CameraType cameraType = CameraType::MainCameraTag;
  engine::Ref<engine::Camera> customCamera;  // used when cameraType is Custom
  // Kept for the scene; the frame finds main buffers by camera (LightingMainBuffer2D::Get).
  engine::Ref<LightingMainBuffer2D> mainBuffer;
};
