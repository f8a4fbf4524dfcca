#pragma once
#include "engine/physics/collider2d.h"

namespace engine {

// One or more closed outlines (paths) in local space, moved by the offset. Each path is
// simulated as a solid region of its own (a path inside another does not cut a hole in it);
// concave paths are split into triangles for the physics.
class PolygonCollider2D : public Collider2D {
 public:
  int pathCount() const { return static_cast<int>(paths_.size()); }
  void SetPathCount(int count);
  // The local points of path i, without the offset; empty for a path that does not exist.
  std::vector<Vector2> GetPath(int i) const;
  // Sets path i, adding empty paths up to it when needed.
  void SetPath(int i, const std::vector<Vector2>& points);
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  std::vector<std::vector<Vector2>> paths_;
};

}  // namespace engine
