#pragma once
#include "engine/physics/collider2d.h"

namespace engine {

// One or more closed outlines (paths) in local space, moved by the offset. Each path is
// simulated as a solid region of its own (a path inside another does not cut a hole in it):
// a convex path of up to 8 points as one polygon, another of up to kMaxTriangulatedPoints split
// into triangles. A longer path, or one that crosses itself (with a warning naming the
// object), collides along its edges only, as one chain. Pieces too thin for the physics (closer
// than its welding distance b2_linearSlop) are left out with a warning naming the object.
class PolygonCollider2D : public Collider2D {
 public:
  static constexpr std::size_t kMaxTriangulatedPoints = 256;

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
