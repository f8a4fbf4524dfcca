/*
 * Turns a camera's settings into matrices, point conversions and a visibility test, and renders
 * one camera's view from them. Enabled cameras stand in a shared registry in enabling order.
 * Render runs the OnPreCull hook, binds and clears the target, fills a queue with the renderers
 * and loose meshes in view, draws it, and then runs the later hooks. Candidates narrows the
 * renderers cheaply, and Sees makes the final decision. Hooks can destroy the camera, so Render
 * holds references and checks them before going on.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/draw_pass.h"
#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace engine {

namespace {
// Holds plain pointers and owns nothing, so a camera must leave the list before its memory goes.
// The destructor erases it too; erasing one that OnDisable has already removed does nothing.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}
Ref<Camera> currentCamera;  // a hook may destroy the camera rendering

// Whether a world box overlaps the view volume (half sizes across, near to far along the view).
bool BoxInView(const Bounds& world, const Matrix4x4& worldToCamera, float halfWidth, float halfHeight, float zNear,
               float zFar) {
  // The box is moved into camera space and compared there. With a half width of 8, a box centred
  // at x = 8.5 with extent 1 is in view, since 8.5 <= 9; touching an edge counts.
  Bounds b = TransformBounds(worldToCamera, world);
  return std::fabs(b.center.x) <= halfWidth + b.extents.x && std::fabs(b.center.y) <= halfHeight + b.extents.y &&
         b.max().z >= zNear && b.min().z <= zFar;
}
}  // namespace

Camera::~Camera() { std::erase(Registry(), this); }

void Camera::OnEnable() { Registry().push_back(this); }
void Camera::OnDisable() { std::erase(Registry(), this); }

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

Camera* Camera::main() {
  for (Camera* c : Registry())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

Camera* Camera::current() { return currentCamera.get(); }

RenderTexture* Camera::activeTarget() const {
  // A destroyed target counts as none, so size and drawing fall back to the screen.
  return targetTexture && !targetTexture->destroyed() ? targetTexture.get() : nullptr;
}

int Camera::pixelWidth() const {
  RenderTexture* t = activeTarget();
  return t ? t->width() : Screen::width();
}

int Camera::pixelHeight() const {
  RenderTexture* t = activeTarget();
  return t ? t->height() : Screen::height();
}

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // The object's scale is left out on purpose: the view's size comes from orthographicSize alone.
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  // A zero size or an empty depth range is replaced by a tiny number to avoid dividing by zero.
  float halfHeight = orthographicSize != 0 ? orthographicSize : 1e-6f;
  float halfWidth = halfHeight * aspect();
  float range = farClipPlane - nearClipPlane;
  if (std::fabs(range) < 1e-6f) range = 1e-6f;
  Matrix4x4 p;
  p(0, 0) = 1.0f / halfWidth;
  p(1, 1) = 1.0f / halfHeight;
  // Depth runs from -1 at the near plane to 1 at the far plane. With 0.3 and 1000 the range is
  // 999.7, so z = 0.3 gives (0.6 - 1000.3) / 999.7 = -1.
  p(2, 2) = 2.0f / range;
  p(2, 3) = -(farClipPlane + nearClipPlane) / range;
  return p;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  float halfHeight = orthographicSize, halfWidth = halfHeight * aspect();
  // With size 5 and aspect 2, viewport (1, 0.5) becomes local (10, 0): the middle of the right
  // edge. The z value stays a distance in world units.
  Vector3 local{(viewport.x * 2 - 1) * halfWidth, (viewport.y * 2 - 1) * halfHeight, viewport.z};
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).MultiplyPoint3x4(local);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 local = worldToCameraMatrix().MultiplyPoint3x4(world);
  float halfHeight = orthographicSize, halfWidth = halfHeight * aspect();
  return {(local.x / halfWidth + 1) * 0.5f, (local.y / halfHeight + 1) * 0.5f, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
                               screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

bool Camera::Sees(const Renderer& r, const Matrix4x4& worldToCamera) const {
  // Masking with 31 keeps the shift within the mask's 32 bits; layer 3 tests bit value 8.
  if (!(cullingMask & (1 << (r.gameObject()->layer & 31)))) return false;
  if (const Camera* only = r.exclusiveCamera.get(); only && only != this) return false;
  return BoxInView(r.bounds(), worldToCamera, orthographicSize * aspect(), orthographicSize, nearClipPlane,
                   farClipPlane);
}

const std::vector<Renderer*>& Camera::Candidates() const {
  // A camera that draws no layer (an off-screen pass drawing by hand) walks no renderer.
  static const std::vector<Renderer*> none;
  if (!cullingMask) return none;
  // A turned camera's view is no box of the world: it tests every renderer.
  const Transform* t = transform();
  if (t->rotation() != Quaternion::identity()) return Renderer::All();
  // The view's rectangle, a little wider: renderers touching its edge are tested, and Sees
  // decides as it does for every renderer.
  const Vector3 p = t->position();
  // Absolute values keep the rectangle's minimum below its maximum even if the size or aspect is
  // negative.
  const float halfWidth = std::fabs(orthographicSize * aspect()), halfHeight = std::fabs(orthographicSize);
  // The margin grows with view size and position because float rounding does too. At the origin
  // with half sizes 10 and 5 it is 0.016; at x = 1000 it is 1.016.
  const float margin = 1e-3f * (1 + halfWidth + halfHeight + std::fabs(p.x) + std::fabs(p.y));
  return Renderer::Near(p.x - halfWidth - margin, p.y - halfHeight - margin, p.x + halfWidth + margin,
                        p.y + halfHeight + margin);
}

void Camera::Render() {
  // Hooks may destroy this camera, or the target that was active before it.
  Ref<Camera> previousCamera(currentCamera);
  Ref<RenderTexture> previousTarget(RenderTexture::active());
  currentCamera = this;
  renderedFrame = Graphics::renderFrameIndex();
  Ref<Camera> self(this);
  // Cleared before the hook, so a request to keep the target lasts for one render only.
  keepTarget_ = false;
  World::CallOnObject(gameObject(), &Component::OnPreCull);
  // Tests self first, because keepTarget_ may not be read once the hook has destroyed the camera.
  const bool keep = self && keepTarget_;
  if (self && isLive() && !keep) {
    RenderTexture::SetActive(activeTarget());
    if (clearFlags != CameraClearFlags::Nothing)
      draw::Clear(true, clearFlags == CameraClearFlags::SolidColor, backgroundColor);
    Matrix4x4 view = worldToCameraMatrix(), projection = projectionMatrix();
    // Shared by all cameras. It is filled after OnPreCull and drawn before OnPostRender, so a
    // camera rendered from inside either hook does not mix its items into this list.
    static RenderQueue queue;
    queue.Begin(view, projection * view, clearFlags == CameraClearFlags::SolidColor ? &backgroundColor : nullptr);
    for (Renderer* r : Candidates())
      if (Sees(*r, view)) {
        r->MarkSeen(Graphics::renderFrameIndex());
        r->Submit(queue);
      }
    float halfWidth = orthographicSize * aspect();
    for (const auto& q : Graphics::queuedMeshes()) {
      // Loose meshes have no renderer, so the layer and view tests of Sees are repeated here; a
      // missing mesh or material is skipped before its bounds are needed.
      if (!(cullingMask & (1 << (q.layer & 31))) || !q.mesh || !q.material) continue;
      if (BoxInView(TransformBounds(q.matrix, q.mesh->bounds()), view, halfWidth, orthographicSize, nearClipPlane, farClipPlane))
        queue.AddLooseMesh(q.material.get(), q.mesh.get(), q.matrix);
    }
    queue.Draw();
    GL::SetCameraMatrices(view, projection);
    World::CallOnObject(gameObject(), &Component::OnPostRender);
    GL::End();
    // OnPostRender may have destroyed this camera, so from here on only locals and statics are
    // used.
    World::OnRenderObject();
    GL::End();
  }
  if (!keep) RenderTexture::SetActive(previousTarget.get());
  // Going back to the previous camera, not to none, lets a render started inside another camera's
  // hook return correctly.
  currentCamera = previousCamera;
}

}  // namespace engine
