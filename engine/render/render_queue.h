#pragma once
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/render/vertex.h"

namespace engine {

class Material;
class Mesh;
class Renderer;
class Texture;

// What one camera draws this frame, sorted and then drawn in as few calls as possible:
// neighbouring quads with the same material and texture share one draw call (engine-internal).
class RenderQueue {
 public:
  // worldToCamera places items along the camera's view direction (for the distance order);
  // `clearedTo` is the solid colour the target was just cleared to (none: it holds a picture),
  // over which the first item may be drawn by its material's stand-in (Material::overClearStandIn).
  void Begin(const Matrix4x4& worldToCamera, const Matrix4x4& viewProjection, const Color* clearedTo = nullptr);
  // A quad of four world-space vertices, drawn with `material` sampling `texture`.
  void AddQuad(const Renderer& r, const Material* material, std::shared_ptr<Texture> texture, const Vertex (&quad)[4]);
  void AddMesh(const Renderer& r, const Material* material, Mesh* mesh, const Matrix4x4& model);
  // Meshes submitted with Graphics::DrawMesh: drawn after every renderer, in submission order.
  void AddLooseMesh(const Material* material, Mesh* mesh, const Matrix4x4& model);
  // Sorts and draws everything into the bound target, then empties the queue.
  void Draw();

 private:
  struct Item {
    int group, layerValue, order;
    float distance;
    unsigned sequence;
    const Material* material;
    std::shared_ptr<Texture> texture;
    Mesh* mesh;
    Matrix4x4 model;
    Vertex quad[4];
  };
  Item& Push(int group, int layerValue, int order, Vector3 worldCenter, const Material* material);
  void FlushQuads();
  // Tells the first item's material it comes first over the clear; the material to draw it
  // with: the stand-in for a mesh whose material has one for this colour, else its own.
  const Material* FirstOverClear(const Item& first) const;
  bool cleared_ = false;
  Color clearColour_;
  Matrix4x4 worldToCamera_;
  Matrix4x4 viewProjection_;
  std::vector<Item> items_;
  std::size_t count_ = 0;
  std::vector<const Item*> sorted_;
  std::vector<Vertex> batch_;
  const Item* batchKey_ = nullptr;
};

}  // namespace engine
