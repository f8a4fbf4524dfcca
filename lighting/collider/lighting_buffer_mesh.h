#pragma once

namespace engine {
class Material;
class Renderer;
}  // namespace engine
class LightingBuffer2D;
class LightingCollider2D;
struct LayerSetting;

// Shadows and masks of colliders shaped by a mesh (collider or mask type Mesh): every triangle
// of the mesh casts on its own, seen from above, and the mask is the mesh drawn with its
// renderer's texture. Called by the default drawing order only.
class LightingBufferMesh {
 public:
  // Into the open triangle batch of the atlas material: per triangle its three edges' penumbra
  // wedges (white), then their fills (black, on the fill texel). The light inside a triangle
  // does not stop it from casting.
  static void Shadow(LightingBuffer2D& buffer, LightingCollider2D& id, float lightSizeSquared, float z);

  class WithoutAtlas {
   public:
    // Its own batch with material, sampling the texture of the mesh renderer's material.
    static void Mask(LightingBuffer2D& buffer, LightingCollider2D& id, engine::Material* material,
                     const LayerSetting& layerSetting, float z);
  };
};

// The same for a skinned mesh renderer's shared mesh, as stored (the skinning is not applied).
class LightingBufferSkinnedMesh {
 public:
  static void Shadow(LightingBuffer2D& buffer, LightingCollider2D& id, float lightSizeSquared, float z);

  class WithoutAtlas {
   public:
    static void Mask(LightingBuffer2D& buffer, LightingCollider2D& id, engine::Material* material,
                     const LayerSetting& layerSetting, float z);
  };
};
