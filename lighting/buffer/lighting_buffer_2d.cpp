/*
 * Gives each light buffer its texture and camera and redraws its image around that camera's
 * render. In the standard pipeline OnPostRender draws the light sprite and the layers directly
 * into the target, following a plan; in the scriptable one OnPreCull fills two child meshes which
 * the camera then renders. Both need a bound light and a buffer that is not free. After a render
 * the camera is switched off, so each further redraw has to be asked for again.
 */
#include "lighting/buffer/lighting_buffer_2d.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/render_texture.h"
#include "lighting/buffer/lighting_buffer_default.h"
#include "lighting/buffer/lighting_buffer_plan.h"
#include "lighting/buffer/lighting_buffer_routines.h"
#include "lighting/buffer/lighting_buffer_sorted.h"
#include "lighting/buffer/lighting_main_buffer_2d.h"
#include "lighting/collider/lighting_buffer_collider.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/pipeline/buffer_light_texture_renderer.h"
#include "lighting/pipeline/buffer_shadow_renderer.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/source/lighting_source_texture.h"

namespace {

// Depth of every light buffer: 10 + count behind the game camera. Distances here count
// backwards from the game camera: a buffer camera sees [offset - 0.5, offset], a main-buffer
// camera [cameraOffset - 1, cameraOffset]. A buffer offset that would reach into the main
// buffers' range moves on past it.
float BufferDepth(float cameraZ, int count) {
  constexpr float kBaseOffset = 10, kSeen = 0.5f;
  constexpr float mainBack = LightingMainBuffer2D::cameraOffset, mainFront = mainBack - 1;
  float offset = kBaseOffset + static_cast<float>(count);
  // With count 3 the offset is 13, and a camera at z = -10 puts the buffer at -23. An offset that
  // meets the main range, which is 1 deep, grows by 1 + 0.5 + 1 = 2.5, so the nearest point seen
  // lies at least 1 behind mainBack.
  if (offset - kSeen <= mainBack && offset >= mainFront) offset += mainBack - mainFront + kSeen + 1;
  return cameraZ - offset;
}

}  // namespace

std::vector<LightingBuffer2D*>& LightingBuffer2D::Registry() {
  static std::vector<LightingBuffer2D*> list;
  return list;
}

const std::vector<LightingBuffer2D*>& LightingBuffer2D::GetList() { return Registry(); }
int LightingBuffer2D::GetCount() { return static_cast<int>(Registry().size()); }

void LightingBuffer2D::OnEnable() { Registry().push_back(this); }
// The registry holds raw pointers, so a buffer must leave it when disabled. Until it is enabled
// again, PullBuffer cannot find it either.
void LightingBuffer2D::OnDisable() { std::erase(Registry(), this); }

void LightingBuffer2D::Initiate(int size) {
  SetUpRenderTexture(size);
  SetUpCamera();
}

void LightingBuffer2D::SetUpRenderTexture(int size) {
  textureSize = size;
  ++LightingDebug::NewRenderTextures;
  const bool hdr = Lighting2D::commonSettings.hdr;
  // HDR takes precedence: the configured texture format counts only while HDR is off.
  const engine::RenderTextureFormat format =
      hdr ? engine::RenderTextureFormat::DefaultHDR : Lighting2D::lightingSourceSettings.textureFormat;
  // The depth buffer holds the pixel marks of the held shadows (LightingBufferShadow::ReleaseFills).
  renderTexture = std::make_shared<engine::RenderTexture>(size, size, 16, format);
  std::string name = "Buffer " + std::to_string(GetCount()) + " (size: " + std::to_string(size) + ")";
  gameObject()->name = hdr ? "HDR " + name : name;
}

void LightingBuffer2D::SetUpCamera() {
  engine::Camera* camera = gameObject()->AddComponent<engine::Camera>();
  bufferCamera = camera;
  if (!camera) return;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  // White is neutral for the multiplied light sprite: where no shadow was drawn, 1 × sprite leaves
  // the sprite's own colour.
  camera->backgroundColor = engine::Color::white();
  camera->orthographic = true;
  camera->targetTexture = renderTexture;
  // Matches kSeen in BufferDepth, which relies on the camera seeing half a unit; change the two
  // together.
  camera->farClipPlane = 0.5f;
  camera->nearClipPlane = 0;
  camera->allowHDR = Lighting2D::commonSettings.hdr;
  camera->allowMSAA = false;
  // The passes draw everything the buffer shows; the scene itself stays out of it.
  camera->cullingMask = 0;
  camera->depth = LightingManager2D::lightBufferCameraDepth;
  camera->SetEnabled(false);
}

void LightingBuffer2D::Place() {
  LightingManager2D* manager = LightingManager2D::Get();
  const engine::Camera* camera = manager->cameraSettings.empty() ? nullptr : manager->GetCamera(0);
  // The depth comes from the number of registered buffers, not from this buffer's own index, so
  // buffers placed under the same count share a depth, and it shifts as buffers come and go. That
  // is why it is worked out again each frame and before each redraw. Without a served camera a
  // fixed -1000 is used.
  const float z = camera ? BufferDepth(camera->transform()->position().z, GetCount()) : -1000.0f;
  transform()->SetPosition({0, 0, z});
  transform()->SetRotation(engine::Quaternion::identity());
}

void LightingBuffer2D::Update() {
  if (engine::Camera* camera = bufferCamera.get()) {
    if (camera->allowHDR != Lighting2D::commonSettings.hdr) camera->allowHDR = Lighting2D::commonSettings.hdr;
    // Replaces the 0 from SetUpCamera and follows whatever mask the manager returns at the moment.
    camera->cullingMask = LightingManager2D::PipelineCullingMask();
  }
  LWRP_disable = false;
}

void LightingBuffer2D::LateUpdate() { Place(); }

// The scriptable redraw runs right before the buffer camera renders, the latest point of the
// frame: only for a render that happens (a camera that stays off needs no meshes), and also
// for a buffer made this frame, which has had no late update yet. A free buffer draws nothing.
void LightingBuffer2D::OnPreCull() {
  if (Lighting2D::renderingPipeline == RenderingPipeline::Scriptable && !free && lightSource) RedrawAsMeshes();
}

namespace {
// The child of a buffer carrying T, made on first request; seen by the buffer's camera only.
template <class T>
T* BufferChild(engine::Ref<T>& cache, LightingBuffer2D& buffer, const char* name) {
  if (!cache) {
    // The cache can be empty while the child already exists, so the children are searched before a
    // second one would be made.
    for (engine::Transform* child : buffer.transform()->children())
      if (T* found = child->gameObject()->GetComponent<T>()) {
        cache = found;
        break;
      }
  }
  if (!cache) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->layer = LightingManager2D::lightingLayer;
    go->transform()->SetParent(buffer.transform(), false);
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    cache = go->AddComponent<T>();
  }
  T* child = cache.get();
  // Set on each request and not just on creation, so a child found by the search is tied to this
  // buffer's present camera too.
  if (child)
    if (engine::MeshRenderer* renderer = child->GetMeshRenderer()) renderer->exclusiveCamera = buffer.bufferCamera;
  return child;
}
}  // namespace

BufferShadowRenderer* LightingBuffer2D::GetShadowRenderer() {
  return BufferChild(shadowRenderer, *this, "Shadow Renderer");
}

BufferLightTextureRenderer* LightingBuffer2D::GetLightTextureRenderer() {
  return BufferChild(lightTextureRenderer, *this, "Light Texture");
}

void LightingBuffer2D::RedrawAsMeshes() {
  LightingDebug::Timer timer;
  BufferShadowRenderer* shadows = GetShadowRenderer();
  BufferLightTextureRenderer* lightTexture = GetLightTextureRenderer();
  if (!shadows || !lightTexture) return;
  // The plan is current only while this scope object lives, so it has to outlast the shadow calls
  // below.
  const LightingBufferPlan::Scope plan(LightingBufferPlan::For(*this));
  // Must come before z is read below, since the shadows are built at the buffer's depth.
  Place();
  // A buffer made this frame has not had its first update yet.
  bufferCamera->cullingMask = LightingManager2D::PipelineCullingMask();
  LightingBufferShadow::FillBlack.Calculate();
  LightingBufferShadow::Penumbra.Calculate();
  const float z = transform()->position().z;
  for (LightingCollider2D* collider : LightingCollider2D::Near(*this))
    LightingBufferCollider::LWRP::Shadow(*this, *collider, z, *shadows);
  // Called once, after the last collider has been through the shadow renderer.
  shadows->Export();
  LightingManager2DMaterials& materials = LightingManager2D::Get()->materials;
  // Without a multiply material the light-texture quad is left as it was, while the shadows are
  // still exported. A light without a sprite passes a null texture.
  if (const engine::Material* multiply = materials.GetMultiply()) {
    const auto& sprite = lightSource->GetSprite();
    lightTexture->Show(*multiply, sprite ? sprite->texture() : nullptr, bufferCamera->orthographicSize);
  }
  LWRP_disable = true;
}

void LightingBuffer2D::OnPostRender() {
  LightingDebug::Timer timer;
  engine::Camera* camera = bufferCamera.get();
  LightingSource2D* light = lightSource.get();
  if (Lighting2D::renderingPipeline == RenderingPipeline::Standard && light && !free) {
    Place();
    LightingBufferShadow::FillWhite.Calculate();
    LightingBufferShadow::Penumbra.Calculate();
    LightingBufferShadow::Setup::Calculate(*this);
    const LightingBufferPlan::Scope plan(LightingBufferPlan::For(*this));
    engine::GL::PushMatrix();
    // The sprite is offered at several points, and only the one named by the plan draws it.
    // DrawLightSprite then marks it as drawn, so the later offers do nothing.
    DrawLightSprite(LightingBufferPlan::Sprite::First);
    if (light->enableCollisions) DrawLayers();
    DrawLightSprite(LightingBufferPlan::Sprite::AfterFills);  // still waiting: nothing was held
    DrawLightSprite(LightingBufferPlan::Sprite::Last);
    engine::GL::PopMatrix();
    ++LightingDebug::LightBufferUpdates;
    ++LightingDebug::totalLightUpdates;
  }
  // Outside the condition above, so the camera also goes off after a scriptable render or when the
  // buffer has no light.
  if (camera) camera->SetEnabled(false);
}

void LightingBuffer2D::DrawLightSprite(LightingBufferPlan::Sprite at) {
  // Reads the plan set up by the scope in OnPostRender, so this may run only while that scope is
  // alive.
  LightingBufferPlan& plan = LightingBufferPlan::Current();
  if (plan.sprite != at) return;
  if (at == LightingBufferPlan::Sprite::Last)
    LightingSourceTexture::Draw(*this);
  else
    LightingSourceTexture::DrawFirst(*this);
  plan.sprite = LightingBufferPlan::Sprite::Drawn;
}

void LightingBuffer2D::Default::Draw(LightingBuffer2D& buffer, const LayerSetting& layer) {
  LightingBufferDefault::Draw(buffer, layer);
}

void LightingBuffer2D::Sorted::Draw(LightingBuffer2D& buffer, const LayerSetting& layer) {
  LightingBufferSorted::Draw(buffer, layer);
}

// Stops at the first possible mask, so true means that a mask may be drawn and false that none was
// found in the light's layers.
bool LightingBuffer2D::DrawsMasks() {
  if (!lightSource || !lightSource->enableCollisions) return false;
  for (const auto& layer : lightSource->layerSetting) {
    if (!layer || layer->type == LightingLayerType::ShadowOnly) continue;
    const int id = layer->GetLayerID();
    // Tile maps are matched by layer alone, with no overlap test, so a distant one still gives
    // true. While the maskLayer hook is unset, no tile map counts.
    for (LightingTilemapCollider2D* tilemap : LightingBufferRoutines::Tilemaps::GetList())
      if (LightingBufferRoutines::Tilemaps::maskLayer && LightingBufferRoutines::Tilemaps::maskLayer(*tilemap) == id)
        return true;
    // Colliders are tested more closely: the layer must match, the mask type must not be None, and
    // the collider must overlap this buffer.
    for (LightingCollider2D* collider : LightingCollider2D::Near(*this))
      if (static_cast<int>(collider->lightingMaskLayer) == id && collider->shape.maskType != MaskType::None &&
          collider->OverlapsBuffer(*this))
        return true;
  }
  return false;
}

// Layers are drawn in the order of the light's list, so a later one lands on top of what earlier
// ones left. Empty entries are skipped, and an order other than Default is drawn as sorted. The
// caller must have checked that lightSource is set.
void LightingBuffer2D::DrawLayers() {
  for (const auto& layer : lightSource->layerSetting) {
    if (!layer) continue;
    if (layer->renderingOrder == LightingLayerOrder::Default)
      Default::Draw(*this, *layer);
    else
      Sorted::Draw(*this, *layer);
  }
}
