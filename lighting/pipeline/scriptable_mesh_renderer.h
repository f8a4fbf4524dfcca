#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
}  // namespace engine

// The common part of the scriptable pipeline's scene renderers, which stand in for the
// after-render drawing that pipeline does not call: a cached mesh renderer and filter, and a
// renderer that is on exactly while the scriptable pipeline is chosen.
class ScriptableMeshRenderer : public engine::Behaviour {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::MeshFilter> meshFilter;

  // The cached renderer and filter, else the object's own, else new ones.
  engine::MeshRenderer* GetMeshRenderer();
  engine::MeshFilter* GetMeshFilter();

  void Update() override;
};
