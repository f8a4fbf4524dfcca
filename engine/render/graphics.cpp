#include "engine/render/graphics.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>

#include "engine/core/application.h"
#include "engine/core/player_loop.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/camera.h"
#include "engine/render/draw_pass.h"
#include "engine/render/frame_pacing.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/screen_buffer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

// An empty draw marks a removed overlay, which RunOverlays erases after its walk.
struct Overlay {
  int id;
  int order;
  std::function<void()> draw;
};

struct FrameState {
  std::vector<Graphics::QueuedMesh> meshes;
  std::vector<Overlay> overlays;
  int nextOverlayId = 1;
  int frameIndex = 0;
  int renderHook = 0;
  int presentHook = 0;
  bool watchingWindow = false;
};
FrameState& F() {
  static FrameState f;
  return f;
}

// A camera whose target was destroyed counts as a screen camera.
bool RendersToTexture(const Camera& c) { return c.targetTexture && !c.targetTexture->destroyed(); }

// Cameras with a target first, then screen cameras; each group by depth, then enabling order.
// The walk re-reads the camera list after every camera, so one switched on meanwhile joins
// if its place comes after the camera that rendered last.
void RenderCameras() {
  int frame = F().frameIndex;
  bool started = false;
  int lastGroup = 0;
  float lastDepth = 0;
  for (;;) {
    Camera* best = nullptr;
    int bestGroup = 0;
    for (Camera* c : Camera::allCameras()) {
      if (c->renderedFrame == frame) continue;
      int group = RendersToTexture(*c) ? 0 : 1;
      // After a texture camera of depth 5, another one switched on at depth 3 is passed over this
      // frame; at depth 5 or more, or in the screen group, it still gets its turn.
      if (started && (group < lastGroup || (group == lastGroup && c->depth < lastDepth))) continue;
      // Strict comparisons keep the first of equals, so ties follow the order of the camera list.
      if (!best || group < bestGroup || (group == bestGroup && c->depth < best->depth)) {
        best = c;
        bestGroup = group;
      }
    }
    if (!best) return;
    started = true;
    lastGroup = bestGroup;
    // Read before Render, because the camera may destroy itself in there.
    lastDepth = best->depth;
    best->Render();  // marks it rendered, even when it could not render or destroyed itself
  }
}

void RunOverlays() {
  auto& overlays = F().overlays;
  if (overlays.empty()) return;
  RenderTexture::SetActive(nullptr);
  // Walks by index, because an overlay added by a callback may reallocate the vector.
  for (std::size_t i = 0; i < overlays.size(); ++i) {
    if (!overlays[i].draw) continue;
    GL::SetCameraMatrices({}, {});
    GL::LoadPixelMatrix();
    auto draw = overlays[i].draw;  // the callback may add or remove overlays
    draw();
    // Draws a batch the callback left open, before the next overlay resets the matrices.
    GL::End();
  }
  std::erase_if(overlays, [](const Overlay& o) { return !o.draw; });
}

// Window events seen by whoever polls: closing quits, F12 writes a screenshot.
int WatchWindowEvents(void*, SDL_Event* e) {
  if (e->type == SDL_QUIT || (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_CLOSE)) {
    Application::Quit();
  } else if (e->type == SDL_KEYDOWN && e->key.keysym.sym == SDLK_F12 && !e->key.repeat) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    ScreenCapture::CaptureScreenshot(ScreenCapture::NewScreenshotPath(Application::persistentDataPath(), local).string());
  }
  return 1;
}

const Shader* BlitShader() {
  static const Shader* shader = Shader::Find("Hidden/BlitCopy");
  return shader;
}

}  // namespace

void Graphics::Install() {
  auto& f = F();
  // Id 0 means not hooked, so a second Install adds nothing; Uninstall zeroes the ids so that
  // Install can hook again.
  if (!f.renderHook) f.renderHook = PlayerLoop::AddHook(LoopPhase::Render, [] { RenderFrame(); });
  if (!f.presentHook) f.presentHook = PlayerLoop::AddHook(LoopPhase::Present, [] { PresentFrame(); });
}

void Graphics::Uninstall() {
  auto& f = F();
  PlayerLoop::RemoveHook(f.renderHook);
  PlayerLoop::RemoveHook(f.presentHook);
  f.renderHook = f.presentHook = 0;
}

int Graphics::renderFrameIndex() { return F().frameIndex; }
const std::vector<Graphics::QueuedMesh>& Graphics::queuedMeshes() { return F().meshes; }

void Graphics::RenderFrame() {
  auto& f = F();
  // Raised before the cameras render, because RenderCameras takes a camera whose renderedFrame
  // equals this number as done.
  ++f.frameIndex;
  // Where no screen camera draws, the screen shows black rather than an old frame.
  RenderTexture::SetActive(nullptr);
  ScreenBuffer::BeginFrame();
  RenderCameras();
  RunOverlays();
  RenderTexture::SetActive(nullptr);
  ScreenBuffer::BeforeDrawing(false);  // when nothing drew into the screen
  // Emptied only after the cameras, which read this queue, but before UpdateVisibility, so that
  // meshes submitted from visibility callbacks wait for the next frame.
  f.meshes.clear();
  Renderer::UpdateVisibility(f.frameIndex);
  RenderTexture::SetActive(nullptr);
}

void Graphics::PresentFrame() {
  // Comes before the events are pumped, so an F12 press first seen below is served at the next
  // present.
  ScreenCapture::OnPresent();
  if (GraphicsDevice::window()) {
    if (!F().watchingWindow) {
      SDL_AddEventWatch(WatchWindowEvents, nullptr);
      F().watchingWindow = true;
    }
    // Keeps the window answering even when no input layer polls events this frame.
    SDL_PumpEvents();
  }
  ScreenBuffer::Present();
  // Follows Present, so that the fence also covers the GL work of showing the frame.
  FramePacing::EndFrame();
  GraphicsDevice::ReportErrors();
  RenderTexture::CollectTemporaries();
}

void Graphics::Blit(Texture* source, RenderTexture* dest) {
  static Material copy(BlitShader());
  Blit(source, dest, copy);
}

void Graphics::Blit(Texture* source, RenderTexture* dest, const Material& material) {
  // Set before the context check, so `dest` becomes active even when nothing can be drawn.
  RenderTexture::SetActive(dest);
  if (!GraphicsDevice::isReady()) return;
  // Kept apart from the pass GL holds, so a blit does not replace the one set for later batches.
  static PassState pass;
  std::shared_ptr<Texture> borrowed(std::shared_ptr<Texture>(), source);  // not owned: lives for this call
  PassState::Capture(material, pass, &borrowed);
  static const Vertex quad[4] = {
      {{0, 0, 0}, {0, 0, 0}}, {{1, 0, 0}, {1, 0, 0}}, {{1, 1, 0}, {1, 1, 0}}, {{0, 1, 0}, {0, 1, 0}}};
  Matrix4x4 toTarget;  // [0, 1]² onto the whole target
  // Scale 2 and shift -1 send 0 to -1 and 1 to 1, the edges of clip space.
  toTarget(0, 0) = 2;
  toTarget(1, 1) = 2;
  toTarget(0, 3) = -1;
  toTarget(1, 3) = -1;
  draw::Stream(pass, toTarget, GL::QUADS, quad, 4);
  // The static pass outlives this call and must not keep a pointer that owns nothing.
  pass.mainTexture.reset();
}

void Graphics::DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material,
                        int layer) {
  if (!mesh || !material) return;
  F().meshes.push_back({std::move(mesh), matrix, std::move(material), layer});
}

void Graphics::DrawMeshNow(Mesh& mesh, const Matrix4x4& matrix) { GL::DrawMeshNowWithPass(mesh, matrix); }

void Graphics::DrawMeshNow(Mesh& mesh, Vector3 position, const Quaternion& rotation) {
  DrawMeshNow(mesh, Matrix4x4::TRS(position, rotation, Vector3::one()));
}

int Graphics::AddOverlay(std::function<void()> drawFn, int order) {
  auto& overlays = F().overlays;
  int id = F().nextOverlayId++;
  // Finds the place after the last overlay of equal order: with orders 0, 0, 10 a new 0 goes to
  // index 2, so equals draw in the order they were added.
  auto at = std::upper_bound(overlays.begin(), overlays.end(), order,
                             [](int o, const Overlay& e) { return o < e.order; });
  overlays.insert(at, {id, order, std::move(drawFn)});
  return id;
}

void Graphics::RemoveOverlay(int id) {
  // Only cleared here: the walk in progress may be holding positions in the list.
  for (auto& o : F().overlays)
    if (o.id == id) o.draw = nullptr;
}

void Graphics::DrawTexture(const Rect& r, const std::shared_ptr<Texture>& texture, const Rect& uv, const Color& tint,
                           const Material* material) {
  const Material& m = material ? *material : *SpriteRenderer::DefaultMaterial();
  // No batch may be open here: Begin would close it only after this pass has replaced its own.
  GL::SetPass(m, texture);
  GL::Begin(GL::QUADS);
  GL::Color(tint);
  GL::TexCoord2(uv.xMin(), uv.yMin());
  GL::Vertex3(r.xMin(), r.yMin(), 0);
  GL::TexCoord2(uv.xMax(), uv.yMin());
  GL::Vertex3(r.xMax(), r.yMin(), 0);
  GL::TexCoord2(uv.xMax(), uv.yMax());
  GL::Vertex3(r.xMax(), r.yMax(), 0);
  GL::TexCoord2(uv.xMin(), uv.yMax());
  GL::Vertex3(r.xMin(), r.yMax(), 0);
  GL::End();
}

}  // namespace engine
