#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/quaternion.h"
#include "engine/core/rect.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

// Frame rendering and drawing outside renderers.
class Graphics {
 public:
  // Hooks the frame's Render phase (every camera, then the overlays) and Present phase
  // (screenshot requests, then the window swap) into PlayerLoop. Safe to call more than once.
  static void Install();
  static void Uninstall();

  // Renders every camera in order, then the overlays, then sends OnBecameVisible/Invisible.
  // Works without a GL context too (callbacks run, nothing is drawn).
  static void RenderFrame();
  // Writes a requested screenshot and shows the frame in the window.
  static void PresentFrame();

  // Copies `source` into `dest` (none: the screen), stretched over the whole target, and
  // leaves `dest` as the active target. With a material, it draws the copy instead.
  static void Blit(Texture* source, RenderTexture* dest);
  static void Blit(Texture* source, RenderTexture* dest, const Material& material);

  // Submits a mesh for this frame: every camera whose culling mask holds `layer` and that sees
  // it draws it after its renderers. The queue empties at the end of the frame's rendering.
  static void DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material,
                       int layer = 0);
  // Draws a mesh at once into the current target with the pass last set (Material::SetPass),
  // in the current GL space (inside a camera callback: world space).
  static void DrawMeshNow(Mesh& mesh, const Matrix4x4& matrix);
  static void DrawMeshNow(Mesh& mesh, Vector3 position, const Quaternion& rotation);

  // ---- The user-interface point of the frame ----
  // Overlays draw after every camera, into the screen image, with GL set to screen pixels
  // (origin bottom left; GL::LoadPixelMatrix). Lower `order` draws first. Returns an id.
  static int AddOverlay(std::function<void()> draw, int order = 0);
  static void RemoveOverlay(int id);
  // Draws a textured, tinted quad into the current target in pixels of GL::LoadPixelMatrix
  // (inside an overlay: screen pixels). `uv` picks the part of the texture (default: all of it).
  // Without a material the quad is alpha blended ("Sprites/Default"); texture none is white.
  static void DrawTexture(const Rect& screenRect, const std::shared_ptr<Texture>& texture,
                          const Rect& uv = {0, 0, 1, 1}, const Color& tint = Color::white(),
                          const Material* material = nullptr);

  // Engine-internal: the meshes submitted with DrawMesh this frame.
  struct QueuedMesh {
    std::shared_ptr<Mesh> mesh;
    Matrix4x4 matrix;
    std::shared_ptr<Material> material;
    int layer;
  };
  static const std::vector<QueuedMesh>& queuedMeshes();
  // Engine-internal: counts RenderFrame calls (cameras and renderers remember the last one they took part in).
  static int renderFrameIndex();
};

}  // namespace engine
