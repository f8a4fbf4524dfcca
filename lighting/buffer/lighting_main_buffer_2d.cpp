#include "lighting/buffer/lighting_main_buffer_2d.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_pass.h"
#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/daylighting/day_lighting.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/graphics/lighting2d_utility.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/manager/lighting_material.h"
#include "lighting/occlusion/lighting_occlusion_collider.h"
#include "lighting/pipeline/buffer_lighting_source_renderer.h"
#include "lighting/render/lighting2d_render.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting_render.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/sprite/lighting_sprite_buffer.h"
#include "lighting/sprite/lighting_texture_buffer.h"

using engine::Camera;

namespace {
// Every main buffer alive, switched on or off: a switched-off buffer leaves `list` but stays
// its camera's.
std::vector<LightingMainBuffer2D*>& Owned() {
  static std::vector<LightingMainBuffer2D*> buffers;
  return buffers;
}
}  // namespace

const std::vector<LightingMainBuffer2D*>& LightingMainBuffer2D::All() { return Owned(); }

// Searches switched-off buffers as well, so a camera does not get a second light map while its
// first is merely disabled. The search compares raw pointers and costs one step per living buffer.
LightingMainBuffer2D* LightingMainBuffer2D::Get(Camera* camera) {
  for (LightingMainBuffer2D* buffer : Owned())
    if (buffer->regularCamera.get() == camera) return buffer;
  // No light map for no camera: it would destroy itself at once, and again every frame.
  if (!camera) return nullptr;
  LightingManager2D* manager = LightingManager2D::Get();
  auto* go = engine::GameObject::Create("Camera Buffer");
  go->layer = LightingManager2D::lightingLayer;
  go->transform()->SetParent(manager->transform(), false);
  auto* buffer = go->AddComponent<LightingMainBuffer2D>();
  if (!buffer) return nullptr;
  // The camera has to be set before the next LateUpdate, which destroys a buffer that has none.
  buffer->regularCamera = camera;
  buffer->Initialize();
  return buffer;
}

void LightingMainBuffer2D::Initialize() {
  // The texture comes first because SetUpCamera takes it as the camera's target. On this first run
  // there is no buffer camera yet, so the camera branches in SetUpRenderTexture matter only for
  // later resizes.
  SetUpRenderTexture();
  SetUpCamera();
}

void LightingMainBuffer2D::ScaledScreenSize(int& width, int& height) {
  const float scale = Lighting2D::commonSettings.lightingResolution;
  width = LightingRender::LightMapSide(engine::Screen::width(), scale);
  height = LightingRender::LightMapSide(engine::Screen::height(), scale);
}

void LightingMainBuffer2D::SetUpRenderTexture() {
  LightingManager2D::Get();
  // The size is stored even when no texture can be made, so LateUpdate tries again only after the
  // size has changed.
  ScaledScreenSize(screenWidth, screenHeight);
  ++LightingDebug::NewRenderTextures;
  // The old light map goes first: a resize never keeps a screen-sized texture alive.
  if (renderTexture) {
    engine::Object::DestroyImmediate(renderTexture.get());
    renderTexture.reset();
  }
  if (screenWidth < 1 || screenHeight < 1) {
    // No light map: the camera stays off until there is one again.
    if (Camera* camera = bufferCamera.get()) {
      // The camera holds a shared pointer to the old texture, which has just been destroyed, so it
      // has to let go of it as well.
      camera->targetTexture.reset();
      camera->SetEnabled(false);
    }
    return;
  }
  const bool hdr = Lighting2D::commonSettings.hdr;
  gameObject()->name = hdr ? "HDR Camera Buffer" : "Camera Buffer";
  const auto format = hdr ? engine::RenderTextureFormat::DefaultHDR : Lighting2D::lightingSourceSettings.textureFormat;
  renderTexture = std::make_shared<engine::RenderTexture>(screenWidth, screenHeight, 0, format);
  renderTexture->Create();
  if (Camera* camera = bufferCamera.get()) {
    camera->targetTexture = renderTexture;
    // Follows the component's own state, so a resize does not wake the camera of a switched-off
    // buffer.
    camera->SetEnabled(isActiveAndEnabled());
  }
  // An already loaded material still points at the old texture and would go on showing it.
  if (material) material->SetTexture(renderTexture);
}

void LightingMainBuffer2D::SetUpCamera() {
  auto* camera = gameObject()->AddComponent<Camera>();
  bufferCamera = camera;
  if (!camera) return;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  // Only a starting value; Update replaces it with the darkness colour while the game camera
  // exists.
  camera->backgroundColor = {0, 0, 0, 1};
  camera->orthographic = true;
  camera->targetTexture = renderTexture;
  camera->farClipPlane = 1;
  camera->nearClipPlane = 0;
  camera->allowMSAA = false;
  camera->allowHDR = Lighting2D::commonSettings.hdr;
  // The light map holds only what this buffer draws after rendering; no scene renderer.
  camera->cullingMask = 0;
  camera->depth = LightingManager2D::mainBufferCameraDepth;
  // Created switched off. SetSwitchedOn turns it on, as does a new texture while the component is
  // active.
  camera->SetEnabled(false);
}

void LightingMainBuffer2D::ForceUpdate() {
  static std::vector<LightingMainBuffer2D*> walk;
  // Walks a copy because ForceUpdateSelf reorders the list. Moving every buffer to the end in turn
  // leaves the order as it was: A B C becomes B C A, then C A B, then A B C.
  walk.assign(list.begin(), list.end());
  for (LightingMainBuffer2D* buffer : walk) buffer->ForceUpdateSelf();
}

void LightingMainBuffer2D::ForceUpdateSelf() {
  auto it = std::find(list.begin(), list.end(), this);
  // Moves this buffer to the end and keeps the order of the others: for B, the list A B C becomes
  // A C B. A disabled buffer is not in the list and nothing happens.
  if (it != list.end()) std::rotate(it, it + 1, list.end());
}

const std::shared_ptr<engine::Material>& LightingMainBuffer2D::GetMaterial() {
  // Loads on first use and again when the wrapped material is gone. The shader is chosen only at
  // loading, so a change of the HDR setting takes effect after ClearMaterial.
  if (!material || !material->Get()) {
    material = LightingMaterial::Load(Lighting2D::commonSettings.hdr ? "Diziva2D/Multiply HDR"
                                                                     : "Legacy Shaders/Particles/Multiply");
    material->SetTexture(renderTexture);
  }
  return material->Get();
}

void LightingMainBuffer2D::ClearMaterial() { material.reset(); }

const std::shared_ptr<engine::Material>& LightingMainBuffer2D::CompositeMaterial(const engine::Renderer& overlay) {
  const std::shared_ptr<engine::Material>& composite = GetMaterial();
  static const engine::Shader* const multiply = engine::Shader::TryFind("Legacy Shaders/Particles/Multiply");
  Camera* game = regularCamera.get();
  // Only over the screen image, whose pixels the screen light matches one for one, 8 bits a
  // channel, and only for the game camera's eyes: another camera drawing the overlay lays it
  // as it sees it.
  if (!composite || composite->shader != multiply || !game || game->targetTexture || !renderTexture ||
      framesKept_ == 0 || SeenByAnotherCamera(*game, overlay))
    return composite;
  const ScreenLightState state = CurrentScreenLight(*game, overlay);
  if (!screenLightDrawn_ || !(screenLightState_ == state)) {
    // A light map kept for one frame is often drawn again the next (a flickering light): the
    // screen light is drawn only for one kept a second frame running.
    if (framesKept_ < 2 || !DrawScreenLight(*game, overlay, state)) return composite;
  }
  if (!state.overClear) return pixelComposite_;
  // Should the composite not come first this time, it is drawn as it is.
  composite->overClearStandIn = clearComposite_;
  composite->overClearColour = state.clear;
  return composite;
}

bool LightingMainBuffer2D::SeenByAnotherCamera(const Camera& game, const engine::Renderer& overlay) {
  const int layerBit = 1 << (overlay.gameObject()->layer & 31);
  for (Camera* other : Camera::allCameras())
    if (other != &game && (other->cullingMask & layerBit) && other->Sees(overlay, other->worldToCameraMatrix()))
      return true;
  return false;
}

LightingMainBuffer2D::ScreenLightState LightingMainBuffer2D::CurrentScreenLight(Camera& game,
                                                                                const engine::Renderer& overlay) const {
  // The product in the order the game camera's queue forms it: (projection × view) × model.
  const engine::Matrix4x4 viewProjection = game.projectionMatrix() * game.worldToCameraMatrix();
  ScreenLightState state;
  state.lightMap = renderTexture->GetInstanceID();
  state.version = renderTexture->contentVersion();
  state.generation = engine::GraphicsDevice::generation();
  state.mvp = viewProjection * overlay.transform()->localToWorldMatrix();
  state.width = game.pixelWidth();
  state.height = game.pixelHeight();
  // Came the composite first over the game camera's clear last frame, it is likely to again:
  // then the screen light holds its whole picture over that colour.
  const int lastFrame = engine::Graphics::renderFrameIndex() - 1;
  for (const engine::Material* shown : {material ? material->Get().get() : nullptr, pixelComposite_.get()})
    if (shown && shown->firstOverClearFrame == lastFrame && game.clearFlags == engine::CameraClearFlags::SolidColor &&
        shown->firstOverClearColour == game.backgroundColor) {
      state.overClear = true;
      state.clear = game.backgroundColor;
    }
  return state;
}

bool LightingMainBuffer2D::DrawScreenLight(Camera& game, const engine::Renderer& overlay,
                                           const ScreenLightState& state) {
  if (state.width < 1 || state.height < 1) return false;
  if (!screenLight_ || screenLight_->width() != state.width || screenLight_->height() != state.height) {
    if (screenLight_) engine::Object::DestroyImmediate(screenLight_.get());
    // 8 bits a channel, as the screen: the multiply rounds what it lays to the target's precision.
    screenLight_ = std::make_shared<engine::RenderTexture>(state.width, state.height, 0,
                                                           engine::RenderTextureFormat::ARGB32);
    screenLight_->filterMode = engine::FilterMode::Point;
    screenLight_->wrapMode = engine::TextureWrapMode::Clamp;
    ++LightingDebug::NewRenderTextures;
  }
  if (!screenLight_->Create()) return false;
  static engine::Material overWhite(engine::Shader::Find("Hidden/MultiplyOverWhite"));
  overWhite.mainTexture = renderTexture;
  const engine::Material* composite = material ? material->Get().get() : nullptr;
  if (!composite) return false;
  if (!pixelComposite_) {
    pixelComposite_ = std::make_shared<engine::Material>(engine::Shader::Find("Hidden/MultiplyPixelByPixel"));
    clearComposite_ = std::make_shared<engine::Material>(engine::Shader::Find("Hidden/CopyPixelByPixel"));
  }
  pixelComposite_->mainTexture = screenLight_;
  clearComposite_->mainTexture = screenLight_;
  // The overlay's own mesh and matrices, so that every pixel gets the texture coordinates the
  // composite samples the light map at: over the clear colour, the composite itself over that
  // clear; else the multiply over white, which is the colour itself.
  engine::Ref<engine::RenderTexture> previous(engine::RenderTexture::active());
  engine::RenderTexture::SetActive(screenLight_.get());
  if (state.overClear) engine::GL::Clear(false, true, state.clear);
  engine::GL::PushMatrix();
  engine::GL::SetCameraMatrices(game.worldToCameraMatrix(), game.projectionMatrix());
  if ((state.overClear ? composite : &overWhite)->SetPass(0))
    engine::Graphics::DrawMeshNow(*LightingRender::GetMesh(), overlay.transform()->localToWorldMatrix());
  engine::GL::PopMatrix();
  engine::RenderTexture::SetActive(previous.get());
  overWhite.mainTexture.reset();  // the shared material keeps no light map alive
  ++LightingDebug::ScreenLightRedraws;
  screenLightState_ = state;
  screenLightDrawn_ = true;
  return true;
}

void LightingMainBuffer2D::SetSwitchedOn(bool on) {
  SetEnabled(on);
  // Without a texture the camera stays off even when the buffer is switched on; SetUpRenderTexture
  // enables it once a texture exists.
  if (Camera* camera = bufferCamera.get()) camera->SetEnabled(on && renderTexture);
}

namespace {
// Whether a light's buffer shows in the light pass (the camera test aside).
bool HasLiveBuffer(const LightingSource2D& light) {
  const LightingBuffer2D* buffer = light.buffer.get();
  // The buffer camera is part of the test because both light passes read its orthographicSize
  // without checking it again.
  return buffer && light.isActiveAndEnabled() && buffer->bufferCamera;
}

// The tint of a light's quad: its colour at half its alpha (the colour's own alpha is unused).
engine::Color Tint(const LightingSource2D& light) {
  return {light.lightColor.r, light.lightColor.g, light.lightColor.b, light.lightAlpha * 0.5f};
}
}  // namespace

// Draws the lights one after another with a single additive material, changing its texture and
// tint before each. A light's values therefore last only until the next light is prepared.
void LightingMainBuffer2D::DrawLightingBuffers(Camera* camera, float z) {
  LightingManager2D* manager = LightingManager2D::Find();
  engine::Material* material = manager ? manager->materials.GetAdditive() : nullptr;
  if (!material || !camera) return;
  // "_TintColor" is looked up once per material, not once per light.
  static engine::Ref<engine::Material> resolved;
  static int tintSlot = 0;
  // A slot is valid only for the material it was looked up on, so a replaced material triggers a
  // new lookup.
  if (resolved.get() != material) {
    tintSlot = material->ColorSlot("_TintColor");
    resolved = material;
  }
  const engine::Vector3 cameraPosition = camera->transform()->position();
  for (LightingSource2D* light : LightingSource2D::GetList()) {
    if (!HasLiveBuffer(*light) || !light->InCamera(camera)) continue;
    const LightingBuffer2D* buffer = light->buffer.get();
    const engine::Vector3 p = light->transform()->position();
    // Position relative to the game camera: a light at (12, 5) seen from a camera at (10, 2) is
    // drawn at (2, 3).
    pos2D = Vector2D(p.x - cameraPosition.x, p.y - cameraPosition.y);
    const double s = buffer->bufferCamera->orthographicSize;
    size2D = Vector2D(s, s);
    material->mainTexture = buffer->renderTexture;
    material->SetColorAt(tintSlot, Tint(*light));
    Lighting2DUtility::Max2D::DrawImage(*material, pos2D, size2D, z);
  }
}

// Shows the lights through pooled quads in place of direct drawing. Quads are handed out in list
// order, and there is no camera test here, so lights outside the view use up quads too.
void LightingMainBuffer2D::LWRP_DrawLightingBuffers(float) {
  LightingManager2D* manager = LightingManager2D::Find();
  engine::Material* additive = manager ? manager->materials.GetAdditive() : nullptr;
  Camera* game = regularCamera.get();
  if (!additive || !game) return;
  // Returns the quads of the previous round to the pool; without it GetFree would soon run out.
  BufferLightingSourceRenderer::FreeAll();
  const engine::Vector3 cameraPosition = game->transform()->position();
  for (LightingSource2D* light : LightingSource2D::GetList()) {
    if (!HasLiveBuffer(*light)) continue;
    BufferLightingSourceRenderer* quad = BufferLightingSourceRenderer::GetFree();
    if (!quad) break;  // no quad left for the remaining lights: they are not shown
    engine::MeshRenderer* renderer = quad->GetMeshRenderer();
    engine::MeshFilter* filter = quad->GetMeshFilter();
    if (!renderer || !filter) continue;
    filter->sharedMesh = BufferLightingSourceRenderer::GetMesh();
    // Each quad has its own copy of the additive material: its light's texture and tint.
    if (!renderer->sharedMaterial || renderer->sharedMaterial->shader != additive->shader)
      renderer->sharedMaterial = std::make_shared<engine::Material>(*additive);
    const LightingBuffer2D* buffer = light->buffer.get();
    // The copied material is kept from frame to frame while its shader matches, so usually just
    // the texture and tint are written.
    renderer->sharedMaterial->mainTexture = buffer->renderTexture;
    renderer->sharedMaterial->SetColor("_TintColor", Tint(*light));
    // Comes before the placement below, as local position and scale are relative to the parent set
    // here.
    ShowToBufferCamera(*quad, *renderer);
    const engine::Vector3 p = light->transform()->position();
    const float s = buffer->bufferCamera->orthographicSize;
    quad->transform()->SetLocalPosition({p.x - cameraPosition.x, p.y - cameraPosition.y, 0});
    quad->transform()->SetLocalScale({s, s, 1});
  }
  // A quad no light took this frame would still show the light it had before.
  for (BufferLightingSourceRenderer* quad : BufferLightingSourceRenderer::list)
    if (quad->free)
      if (engine::MeshRenderer* renderer = quad->GetMeshRenderer()) renderer->SetEnabled(false);
}

// Quads come from a pool outside this buffer, so parent, layer and camera are set on every use.
// The parent is changed only when it differs, and local values are kept.
void LightingMainBuffer2D::ShowToBufferCamera(BufferLightingSourceRenderer& quad, engine::MeshRenderer& renderer) {
  // In front of this buffer's camera, on its layer, and drawn by no other camera.
  if (quad.transform()->parent() != transform()) quad.transform()->SetParent(transform(), false);
  quad.gameObject()->layer = LightingManager2D::lightingLayer;
  renderer.exclusiveCamera = bufferCamera;
  if (Camera* camera = bufferCamera.get()) camera->cullingMask = LightingManager2D::PipelineCullingMask();
}

// Rooms are not part of this game: there is nothing to walk.
void LightingMainBuffer2D::DrawRooms(Camera*, Vector2D, float) {}
void LightingMainBuffer2D::DrawTilemapRooms(Camera*, Vector2D, float) {}

void LightingMainBuffer2D::Awake() { Owned().push_back(this); }
void LightingMainBuffer2D::OnEnable() { list.push_back(this); }
void LightingMainBuffer2D::OnDisable() { std::erase(list, this); }
void LightingMainBuffer2D::OnDestroy() {
  std::erase(Owned(), this);
  if (renderTexture) engine::Object::DestroyImmediate(renderTexture.get());
  if (screenLight_) engine::Object::DestroyImmediate(screenLight_.get());
  dayBase_.Release();
}

void LightingMainBuffer2D::Update() {
  Camera* camera = bufferCamera.get();
  // Carries a changed HDR setting over to the camera. The texture's format is chosen only in
  // SetUpRenderTexture.
  if (camera && camera->allowHDR != Lighting2D::commonSettings.hdr) camera->allowHDR = Lighting2D::commonSettings.hdr;
  if (camera) camera->cullingMask = LightingManager2D::PipelineCullingMask();
  if (!regularCamera || !camera) return;
  camera->backgroundColor = Lighting2D::commonSettings.darknessColor;
}

void LightingMainBuffer2D::LateUpdate() {
  LightingDebug::Timer timer;
  LightingManager2D::Get();
  int width = 0, height = 0;
  ScaledScreenSize(width, height);
  // Compares whole pixels after scaling, so a change of the resolution setting rebuilds the
  // texture just as a resized window does.
  if (width != screenWidth || height != screenHeight) SetUpRenderTexture();

  Camera* game = regularCamera.get();
  if (!game) {
    engine::Debug::LogWarning("Diziva 2D: Camera is Missing");
    engine::Object::DestroyImmediate(gameObject());
    // The object has just been destroyed together with this component, so no member may be touched
    // from here on.
    return;
  }
  cameraSize = game->orthographicSize;
  // The same orthographic size makes the light map show the same height of the world as the game
  // camera.
  if (Camera* camera = bufferCamera.get()) camera->orthographicSize = cameraSize;
  // Only the depth follows the game camera. Sideways movement is left to the drawing, which
  // subtracts the camera's position; following it here too would shift the lights twice.
  transform()->SetPosition({0, 0, game->transform()->position().z - cameraOffset});
  transform()->SetRotation(game->transform()->rotation());
  ForceUpdateSelf();
  // The quads must be placed here, because OnPostRender draws nothing unless the pipeline is the
  // standard one.
  if (Lighting2D::renderingPipeline == RenderingPipeline::Scriptable)
    LWRP_DrawLightingBuffers(transform()->position().z);
}

void LightingMainBuffer2D::OnPreCull() {
  const LightingManager2D* manager = LightingManager2D::Find();
  if (manager && manager->disableEngine) return;
  Camera* game = regularCamera.get();
  Camera* camera = bufferCamera.get();
  // The light map is settled first (kept, or drawn after this), so that the composite knows
  // which of the two it shows.
  const LightMapChange change =
      camera && Camera::current() == camera ? CaptureLightMap(*camera, game) : LightMapChange::Whole;
  const bool kept = change == LightMapChange::None;
  const bool fromDayBase = camera && StartFromDayBase(*camera, change);
  framesKept_ = kept ? framesKept_ + 1 : 0;
  // The composite's stand-in over the clear is given again, when it holds, by this frame's composite.
  if (material)
    if (const auto& composite = material->Get()) composite->overClearStandIn.reset();
  switch (Lighting2D::renderingMode) {
    case RenderingMode::OnPreRender:
      Lighting2DRender::PreRender(game);
      break;
    case RenderingMode::OnRender:
      Lighting2DRender::OnRender(game);
      break;
    case RenderingMode::OnPostRender:
      break;
  }
  if (kept) {
    ++LightingDebug::LightMapsKept;
    camera->KeepTargetThisRender();
  } else if (change == LightMapChange::Part || fromDayBase) {
    RedrawHeldBack(*camera, change == LightMapChange::Part, fromDayBase);
    camera->KeepTargetThisRender();
  }
}

LightingMainBuffer2D::TargetState LightingMainBuffer2D::CurrentTarget(const Camera& camera) const {
  return {renderTexture ? renderTexture->GetInstanceID() : 0, renderTexture ? renderTexture->contentVersion() : 0,
          engine::GraphicsDevice::generation(), camera.backgroundColor};
}

LightingMainBuffer2D::LightMapChange LightingMainBuffer2D::CaptureLightMap(Camera& camera, Camera* game) {
  captured_ = false;
  if (Lighting2D::renderingPipeline != RenderingPipeline::Standard || !game || !renderTexture)
    return LightMapChange::Whole;
  LightingDebug::Timer timer;
  ++LightingDebug::LightMainBufferUpdates;
  // The passes run now, with the matrices the camera will draw with, and are drawn (replayed)
  // after its clear only if they differ from those the light map holds.
  engine::GL::PushMatrix();
  engine::GL::SetCameraMatrices(camera.worldToCameraMatrix(), camera.projectionMatrix());
  pending_.BeginCapture();
  DrawLightMap(game);
  pending_.EndCapture();
  engine::GL::PopMatrix();
  captured_ = true;
  if (!keepUnchangedLightMaps || !holdsDrawn_ || camera.clearFlags != engine::CameraClearFlags::SolidColor ||
      !(drawnTarget_ == CurrentTarget(camera)))
    return LightMapChange::Whole;
  if (pending_ == drawn_) return LightMapChange::None;
  // Redrawn in part only while that spares a good share of the light map's pixels.
  const long long pixels = static_cast<long long>(renderTexture->width()) * renderTexture->height();
  if (!pending_.ChangedArea(drawn_, renderTexture->width(), renderTexture->height(), changed_) ||
      changed_.area() * 4 > pixels * 3)
    return LightMapChange::Whole;
  return LightMapChange::Part;
}

bool LightingMainBuffer2D::StartFromDayBase(const Camera& camera, LightMapChange change) {
  // The day pass draws what the light map's picture was drawn with, over the same clear.
  const bool steady = renderTexture && captured_ && keepUnchangedLightMaps && holdsDrawn_ &&
                      camera.clearFlags == engine::CameraClearFlags::SolidColor && dayDraws_ == drawnDayDraws_ &&
                      SameSurface(drawnTarget_, CurrentTarget(camera)) && pending_.SameHead(drawn_, dayDraws_);
  if (!steady) {
    dayBase_.Drop();
    return false;
  }
  // A kept light map draws nothing: the base waits for the next redraw.
  return change != LightMapChange::None && dayBase_.Ready(pending_, dayDraws_, *renderTexture, camera.backgroundColor);
}

void LightingMainBuffer2D::RedrawHeldBack(Camera& camera, bool part, bool fromDayBase) {
  LightingDebug::Timer timer;
  ++LightingDebug::LightMapRedraws;
  if (part) ++LightingDebug::LightMapPartRedraws;
  engine::Ref<engine::RenderTexture> previous(engine::RenderTexture::active());
  engine::RenderTexture::SetActive(renderTexture.get());
  const int width = renderTexture->width(), height = renderTexture->height();
  const std::size_t from = fromDayBase ? dayDraws_ : 0;
  // What the camera's clear and the day pass would lay, whole or in a rectangle.
  const auto start = [&] {
    if (fromDayBase)
      dayBase_.Copy();
    else
      engine::draw::Clear(true, true, camera.backgroundColor);
  };
  if (!part) {
    start();
    pending_.Replay(from, pending_.size());
  }
  // Outside the rectangles every pixel would get the same fragments as last time; inside each
  // the passes draw the whole picture again over the clear, as the camera would.
  for (int i = 0; part && i < changed_.count; ++i) {
    const engine::DrawList::PixelRect& r = changed_.rects[i];
    engine::draw::BeginScissor(r.x0, r.y0, r.x1, r.y1);
    start();
    pending_.ReplayWithin(r, width, height, from);
  }
  if (part) engine::draw::EndScissor();
  engine::RenderTexture::SetActive(previous.get());
  std::swap(pending_, drawn_);
  drawnDayDraws_ = dayDraws_;
  drawnTarget_ = CurrentTarget(camera);
  holdsDrawn_ = true;
  captured_ = false;
}

void LightingMainBuffer2D::DrawLightMap(Camera* game) {
  const float z = transform()->position().z;
  const engine::Vector3 cameraPosition = game->transform()->position();
  offset = Vector2D(-cameraPosition.x, -cameraPosition.y);
  engine::GL::PushMatrix();
  if (Lighting2D::dayLightingSettings.drawDayShadows) DayLighting::Draw(game, offset, z);
  if (pending_.capturing()) {
    engine::GL::End();  // the day pass's last batch is its own
    dayDraws_ = pending_.size();
  }
  if (Lighting2D::commonSettings.drawRooms) {
    DrawRooms(game, offset, z);
    DrawTilemapRooms(game, offset, z);
  }
  LightingSpriteBuffer::Draw(game, offset, z);
  LightingTextureBuffer::Draw(game, offset, z);
  DrawLightingBuffers(game, z);
  if (Lighting2D::commonSettings.drawOcclusion) LightingOcclusionCollider::Draw(offset, z);
  engine::GL::PopMatrix();
}

void LightingMainBuffer2D::OnPostRender() {
  Camera* game = regularCamera.get();
  if (Lighting2D::renderingPipeline != RenderingPipeline::Standard || !game) return;
  LightingDebug::Timer timer;
  ++LightingDebug::LightMapRedraws;
  Camera* camera = bufferCamera.get();
  if (!captured_ || !camera) {
    // Not held back this frame (the engine was switched off meanwhile): drawn as it goes.
    ++LightingDebug::LightMainBufferUpdates;
    DrawLightMap(game);
    holdsDrawn_ = false;
    return;
  }
  pending_.Replay();
  std::swap(pending_, drawn_);
  drawnDayDraws_ = dayDraws_;
  drawnTarget_ = CurrentTarget(*camera);
  holdsDrawn_ = true;
  captured_ = false;
}
