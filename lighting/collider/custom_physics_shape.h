#pragma once
#include <memory>
#include <vector>

#include "lighting/collider/mesh_vertices.h"
#include "lighting/geometry/polygon2d.h"

namespace engine {
class Sprite;
}

// A sprite's physics outline: one polygon per outline, in the sprite's local units (pivot at
// the origin), and the triangulated outline as a mask mesh.
class CustomPhysicsShape {
 public:
  explicit CustomPhysicsShape(std::shared_ptr<engine::Sprite> sprite);

  const Polygon2DPtrList& Get();
  // The first outline triangulated; none when it has fewer than 3 points or fails.
  std::shared_ptr<MeshObject> GetMesh();

 private:
  std::weak_ptr<engine::Sprite> sprite_;
  bool built_ = false;
  Polygon2DPtrList polygons_;
  bool meshBuilt_ = false;
  std::shared_ptr<MeshObject> mesh_;
};

// One outline record per sprite, kept while the sprite lives.
class CustomPhysicsShapeManager {
 public:
  static std::shared_ptr<CustomPhysicsShape> RequesCustomShape(const std::shared_ptr<engine::Sprite>& sprite);
};
