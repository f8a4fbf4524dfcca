#pragma once
#include <memory>
#include <vector>

#include "lighting/pipeline/scriptable_mesh_renderer.h"

namespace engine {
class Mesh;
}  // namespace engine

// One light's quad in front of a main buffer's camera, for the scriptable pipeline, which
// draws the light map with scene renderers instead of after-render drawing. The scene provides
// these; the lighting frame never creates them.
class BufferLightingSourceRenderer : public ScriptableMeshRenderer {
 public:
  bool free = true;

  // Enabled renderers, in enabling order.
  static inline std::vector<BufferLightingSourceRenderer*> list;

  static void FreeAll();
  // The first free renderer, taken (no longer free); none when every one is taken.
  static BufferLightingSourceRenderer* GetFree();

  // The unit quad.
  static const std::shared_ptr<engine::Mesh>& GetMesh();

  void OnEnable() override;
  void OnDisable() override;
};
