#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "lighting/buffer/lighting_buffer_plan.h"
#include "lighting/buffer/partially_batched.h"
#include "lighting/source/layer_setting.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine
class LightingSource2D;
class BufferShadowRenderer;
class BufferLightTextureRenderer;

// One light's square off-screen camera and render texture: white where the light reaches,
// black in shadow, shaped by the light's sprite. Its camera renders only in frames where its
// light switched it on, and switches itself off after that render. Buffers come from the pool
// (FBOManager) and each sits on its own child object of the pool, on layer 8.
class LightingBuffer2D : public engine::Behaviour {
 public:
  std::shared_ptr<engine::RenderTexture> renderTexture;
  int textureSize = 0;  // side in pixels
  engine::Ref<LightingSource2D> lightSource;  // none while free
  engine::Ref<engine::Camera> bufferCamera;
  // Scratch of the sorted drawing order.
  std::vector<PartiallyBatchedCollider> partiallyBatchedList_Collider;
  std::vector<PartiallyBatchedTilemap> partiallyBatchedList_Tilemap;
  bool free = true;
  // Its children in the scriptable pipeline, seen by this buffer's camera only.
  engine::Ref<BufferShadowRenderer> shadowRenderer;
  engine::Ref<BufferLightTextureRenderer> lightTextureRenderer;
  bool LWRP_disable = false;  // set after a scriptable redraw, cleared at the next frame update

  static const std::vector<LightingBuffer2D*>& GetList();
  static int GetCount();

  void Initiate(int size);
  // A `size` × `size` texture without depth, HDR when the settings ask for it; names the object.
  void SetUpRenderTexture(int size);
  // The buffer camera: white clear, orthographic, into renderTexture, far 0.5, off.
  void SetUpCamera();
  // Puts the buffer's object at its depth behind the first served camera.
  void Place();
  // The cached child, else the first child carrying one, else a new child ("Shadow Renderer",
  // "Light Texture") at the buffer's origin.
  BufferShadowRenderer* GetShadowRenderer();
  BufferLightTextureRenderer* GetLightTextureRenderer();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  // In the scriptable pipeline, the redraw as meshes that the camera then renders.
  void OnPreCull() override;
  // The redraw, as its plan says (LightingBufferPlan): shadows and masks of each layer, then
  // the light sprite multiplied over them; the camera goes off.
  void OnPostRender() override;

  // Whether a layer of the light may draw a mask into this buffer: a collider on a mask layer
  // with a mask type that overlaps it, or a tile map on a mask layer.
  bool DrawsMasks();
  // Draws the light sprite if the redraw's plan lays it down at this point: last, multiplied
  // over the buffer, or opaque, first or after the first held fills.
  void DrawLightSprite(LightingBufferPlan::Sprite at);

  // The two drawing orders of one layer.
  struct Default {
    static void Draw(LightingBuffer2D& buffer, const LayerSetting& layer);
  };
  struct Sorted {
    static void Draw(LightingBuffer2D& buffer, const LayerSetting& layer);
  };

 private:
  static std::vector<LightingBuffer2D*>& Registry();
  void DrawLayers();
  // The scriptable pipeline's redraw: every caster's shadow into the shadow mesh, the light
  // sprite onto the light-texture quad.
  void RedrawAsMeshes();
};
