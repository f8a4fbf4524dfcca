#pragma once
#include <memory>

#include "lighting/settings/lighting2d.h"

namespace engine {
class Mesh;
}

class LightingRender {
 public:
  // Pixels of a light-texture size: 2048, 1024, 512, 256; anything else (px128, out-of-range
  // values, negatives) is 128.
  static int GetTextureSize(LightingSourceTextureSize textureSize);
  // One side of the light map: the screen's side times lightingResolution, truncated, within
  // [0, the largest texture side]; a resolution that is not a positive number gives 0 (no map).
  static int LightMapSide(int screenSide, float lightingResolution);
  // The square (-1, -1) to (1, 1) with texture coordinates 0 to 1 across it, made once.
  static const std::shared_ptr<engine::Mesh>& GetMesh();
};
