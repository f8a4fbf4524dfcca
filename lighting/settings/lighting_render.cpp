/*
 * Maps texture-size settings to pixels and supplies one shared mesh, built at the first request.
 */
#include "lighting/settings/lighting_render.h"

#include "lighting/geometry/polygon2d.h"

int LightingRender::GetTextureSize(LightingSourceTextureSize textureSize) {
  // The unsigned cast turns negatives into large values, so they reach default.
  switch (static_cast<unsigned>(textureSize)) {
    case 0:
      return 2048;
    case 1:
      return 1024;
    case 2:
      return 512;
    case 3:
      return 256;
    default:
      return 128;
  }
}

const std::shared_ptr<engine::Mesh>& LightingRender::GetMesh() {
  static std::shared_ptr<engine::Mesh> mesh;
  if (!mesh) mesh = Polygon2D::CreateRect({1, 1})->CreateMesh({2, 2}, {0, 0}, Triangulation::Advanced);
  return mesh;
}
