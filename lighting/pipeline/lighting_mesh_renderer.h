#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Texture;
}  // namespace engine
class LightingMaterial;
class LightingSource2D;
class LightingSpriteRenderer2D;

// One pooled additive quad ("Mesh Renderer " + number, layer 8): an ordinary scene renderer that
// the game camera draws in its owner's sorting slot, adding a light's buffer or a lit sprite's
// picture over what lies beneath. It has its own additive material, so every quad keeps its own
// texture and tint. Late in every frame it frees itself when its owner no longer wants it.
class LightingMeshRenderer : public engine::Behaviour {
 public:
  bool free = false;
  // The light source or lit sprite shown; reads as none once that is destroyed.
  engine::Ref<engine::Behaviour> owner;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::MeshFilter> meshFilter;
  std::shared_ptr<LightingMaterial> material;  // "Legacy Shaders/Particles/Additive", made on first request
  std::shared_ptr<engine::Mesh> preRenderMesh;   // the lit sprite's quad, its texture rectangle set per update
  std::shared_ptr<engine::Mesh> preRenderMesh2;  // the light's quad

  // Enabled quads, in enabling order.
  static inline std::vector<LightingMeshRenderer*> list;
  static const std::vector<LightingMeshRenderer*>& GetList() { return list; }
  static int GetCount() { return static_cast<int>(list.size()); }

  // Adds the filter and the renderer, with shadows, probes and occlusion culling off.
  void Initialize();
  // Back to the pool: no owner, renderer off, no texture held.
  void Free();
  // Its own additive material; none while the shader is missing.
  engine::Material* GetMaterial();
  // The unit quad (-1, -1) to (1, 1) with texture coordinates 0 to 1, made on first request.
  const std::shared_ptr<engine::Mesh>& GetRenderMesh();
  const std::shared_ptr<engine::Mesh>& GetRenderMesh2();

  // On the light, scaled by lightSize, showing its buffer tinted (colour, additive_alpha).
  void UpdateAsLightSource(LightingSource2D* id);
  // On the lit sprite's picture (pivot, rotation and scale as it is stamped into the light map),
  // tinted (color, alpha).
  void UpdateAsLightSprite(LightingSpriteRenderer2D* id);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // Whether the owner still asks for its quad; none for an owner of an unknown kind.
  enum class Wish { Keep, Release, Unknown };
  Wish OwnerWish() const;
  // Tint, texture, sorting slot and mesh: the last steps shared by both kinds of owner.
  void Show(const engine::Color& tint, std::shared_ptr<engine::Texture> texture, int sortingOrder,
            const std::string& sortingLayer, const std::shared_ptr<engine::Mesh>& mesh);
  engine::Ref<engine::Material> tintMaterial_;
  int tintSlot_ = 0;
};
