/*
 * Works out light texture and light map sizes in pixels and supplies one shared square mesh.
 */
#include "lighting/settings/lighting_render.h"

#include <cmath>

#include "engine/render/texture.h"
#include "lighting/geometry/polygon2d.h"

int LightingRender::GetTextureSize(LightingSourceTextureSize textureSize) {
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

int LightingRender::LightMapSide(int screenSide, float lightingResolution) {
  const float side = static_cast<float>(screenSide) * lightingResolution;
  if (!(side > 0)) return 0;  // NaN too
  // The limit is applied while still a float, because converting a value too large for int is
  // undefined; an infinite resolution gives the largest side.
  return static_cast<int>(std::fmin(side, static_cast<float>(engine::Texture::kMaxSize)));
}

const std::shared_ptr<engine::Mesh>& LightingRender::GetMesh() {
  static std::shared_ptr<engine::Mesh> mesh;
  // Built on the first call, then kept for the program's life.
  if (!mesh) mesh = Polygon2D::CreateRect({1, 1})->CreateMesh({2, 2}, {0, 0}, Triangulation::Advanced);
  return mesh;
}
