#pragma once
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect.h"
#include "engine/core/vector.h"
#include "lighting/geometry/pair2d.h"
#include "lighting/geometry/polygon2d.h"
#include "lighting/geometry/vector2d.h"
#include "lighting/geometry/virtual_sprite_renderer.h"

namespace engine {
class Sprite;
}  // namespace engine

class LightingTile;
class MeshObject;
struct PartiallyBatchedTilemap;

// Scratch values shared by every shadow and mask routine of one buffer redraw. Each routine
// overwrites what it needs; only one redraw runs at a time.
class LightingBufferBase {
 public:
  static inline engine::Vector2 p;
  static inline Vector2D polyOffset;  // the current tile or polygon relative to the light
  static inline Vector2D offset;      // minus the light's position
  static inline engine::Vector2 polyOffset2;
  static inline engine::Vector2 scale{1, 1};  // colliders use (1, 1)
  static inline Vector2D scale2D{1, 1};       // tile meshes
  static inline const Polygon2DPtrList* polygons = nullptr;
  static inline const std::vector<Pair2DList>* polygonPairs = nullptr;
  static inline const Polygon2D* polygon = nullptr;
  static inline const Pair2DList* pairList = nullptr;
  static inline VirtualSpriteRenderer spriteRenderer;
  static inline const MeshObject* tileMesh = nullptr;
  static inline Vector2D tilemapOffset;
  static inline LightingTile* tile = nullptr;
  static inline int newPositionIntX = 0, newPositionIntY = 0;  // the light's cell
  static inline engine::Vector2 posScale;
  static inline int sizeInt = 0;  // half-width in tiles of the window the light reaches
  static inline std::shared_ptr<engine::Sprite> reqSprite;
  static inline PartiallyBatchedTilemap* batched = nullptr;
  static inline engine::Color color{1, 1, 1, 1};
  static inline const Vector2D zero;
  static inline Vector2D vA, pA, vB, pB;
  static inline engine::Rect uvRect;
  static inline Pair2D pair = Pair2D::Zero();
  static constexpr float uv0 = 0;
  static constexpr float uv1 = 1;
};
