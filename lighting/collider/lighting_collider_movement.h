#pragma once
#include "engine/core/vector.h"

class LightingCollider2D;

// The last seen placement of a light-blocking object, to tell whether it changed.
struct LightingColliderMovement {
  bool moved = false;
  engine::Vector2 movedPosition{0, 0};  // world x, y
  engine::Vector2 movedScale{0, 0};     // lossy scale x, y
  float movedRotation = 0;              // degrees about z, non-negative
  bool flipX = false;
  bool flipY = false;
  // The transform's version when the placement was last compared: while it stands, the
  // placement is the same and is not computed again.
  unsigned long long transformVersion = kNoVersion;
  static constexpr unsigned long long kNoVersion = ~0ull;

  // Placements closer than this (squared) count as the same.
  static constexpr float kMinMoveSquared = 9.9999994e-11f;

  void Reset();
  // Whether the check also compares the object's sprite renderer (its flips or its sprite): of
  // those no change is told, so such an object is checked every frame.
  static bool ComparesRenderer(const LightingCollider2D& collider);
  // Compares the object's placement, flips and sprite with the stored ones and records them;
  // a changed flip drops the world geometry, a changed sprite of an outline shape the local.
  void Update(LightingCollider2D& collider);
};
