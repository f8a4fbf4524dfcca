#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

// One light's quad in front of a main buffer's camera, for the scriptable pipeline, which
// draws the light map with scene renderers instead of after-render drawing. The scene provides
// these; the lighting frame never creates them.
class BufferLightingSourceRenderer : public engine::Behaviour {
 public:
  bool free = true;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::MeshFilter> meshFilter;

  // Enabled renderers, in enabling order.
  static inline std::vector<BufferLightingSourceRenderer*> list;

  static void FreeAll();
  // The first free renderer, taken (no longer free); none when every one is taken.
  static BufferLightingSourceRenderer* GetFree();

  // The cached renderer and filter, else the object's own, else new ones.
  engine::MeshRenderer* GetMeshRenderer();
  engine::MeshFilter* GetMeshFilter();
  // The unit quad.
  static const std::shared_ptr<engine::Mesh>& GetMesh();

  void OnEnable() override;
  void OnDisable() override;
  // Its quad shows exactly while the scriptable pipeline is chosen.
  void Update() override;
};
