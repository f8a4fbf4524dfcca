#pragma once
#include <vector>

#include "engine/core/vector.h"
#include "engine/physics/collider2d.h"

namespace engine {

class Tilemap;

// The outline of the Tilemap on its object as one collider: the union of its tiles' shapes —
// the sprite's physics outline for tiles of collider type Sprite, the cell's square (or
// diamond) for type Grid — with the edges between neighbouring shapes removed, so nothing
// catches on the seams between tiles. Each outline loop is simulated as one chain of line
// segments (a body placed inside a wall is not pushed out, and OverlapPoint sees only the
// segments) and follows the map: it is rebuilt before the next physics step after the map
// changed.
class TilemapCollider2D : public Collider2D {
 public:
  // Closed outlines in the map's local space (offset not included): counter-clockwise around
  // solid regions, clockwise around holes. Rebuilt first when the map changed.
  const std::vector<std::vector<Vector2>>& outlines() const;
  // Grows each time the outlines are rebuilt.
  unsigned long long outlineVersion() const { return outlineVersion_; }

  void BuildShapes(std::vector<ColliderShape>& out) const override;
  // Rebuilds the physics shapes before a step when the map changed.
  void FixedUpdate() override;

 private:
  bool Stale() const;
  void RebuildOutlines() const;
  mutable std::vector<std::vector<Vector2>> outlines_;
  mutable unsigned long long builtMapVersion_ = 0;
  mutable unsigned long long outlineVersion_ = 0;
  mutable bool built_ = false;
};

}  // namespace engine
