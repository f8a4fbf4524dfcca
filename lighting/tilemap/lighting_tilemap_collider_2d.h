#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"
#include "lighting/collider/lighting_mask_mode.h"
#include "lighting/geometry/polygon2d.h"
#include "lighting/source/layer_setting.h"
#include "lighting/source/light_collision_2d.h"
#include "lighting/tilemap/lighting_tile.h"
#include "lighting/tilemap/lighting_tilemap_external.h"
#include "lighting/tilemap/lighting_tilemap_isometric.h"

namespace engine {
class Tilemap;
}  // namespace engine
class LightingSource2D;

// Makes the engine tile map on its object cast shadows into the lights and be masked in them.
// On enabling it copies the map's tiles into its own cell array (rectangle maps) or tile
// list (isometric maps); the per-light passes read those. Enabled maps are listed in enabling
// order, and enabling or disabling one redraws every light.
class LightingTilemapCollider2D : public engine::Behaviour {
 public:
  enum class MapType : std::int32_t { TilemapRectangle = 0, TilemapIsometric = 1, TilemapHexagon = 2, SuperTilemapEditor = 3 };
  enum class ColliderType : std::int32_t { None = 0, Tile = 1, Collider = 2, SpriteCustomPhysicsShape = 3 };
  enum class MaskType : std::int32_t { None = 0, Tile = 1, Sprite = 2, SpriteCustomPhysicsShape = 3 };
  enum class ColliderTypeSTE : std::int32_t { None = 0, Tile = 1, Collider = 2 };
  enum class MaskTypeSTE : std::int32_t { None = 0, Tile = 1, Sprite = 2 };

  // The block of cells copied into map: the tile map's cell bounds. Sizes are 64-bit, so that
  // a block past maxCells is refused rather than overflowing.
  struct Area {
    struct Position {
      int x = 0, y = 0, z = 0;
    } position;
    struct Size {
      std::int64_t x = 0, y = 0, z = 0;
    } size;
  };

  // The cell array, indexed [x, y] relative to the area's position; empty cells hold none.
  class CellArray {
   public:
    CellArray(std::int64_t width, std::int64_t height);
    std::int64_t width() const { return width_; }
    std::int64_t height() const { return height_; }
    // None outside the array or for an empty cell.
    LightingTile* Get(std::int64_t x, std::int64_t y) const {
      if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
      return cells_[static_cast<std::size_t>(y * width_ + x)].get();
    }
    void Set(std::int64_t x, std::int64_t y, std::unique_ptr<LightingTile> tile);

   private:
    std::int64_t width_, height_;
    std::vector<std::unique_ptr<LightingTile>> cells_;  // x fastest
  };

  // The most cells a map's block may hold; a larger one is refused with an error line.
  static constexpr std::int64_t maxCells = std::int64_t{1} << 22;

  MapType mapType = MapType::TilemapRectangle;
  LightingLayer lightingCollisionLayer = LightingLayer::Layer1;
  LightingLayer lightingMaskLayer = LightingLayer::Layer1;
  ColliderType colliderType = ColliderType::Tile;
  MaskType maskType = MaskType::Sprite;
  LightingMaskMode maskMode = LightingMaskMode::Visible;
  bool dayHeight = false;
  float height = 1;
  Polygon2DPtrList edgeColliders;     // open outlines (world units) of the Collider path
  // Closed outlines (world units) of the Collider path: for such a map, the outline of the
  // TilemapCollider2D on the object as it stood when the map was read.
  Polygon2DPtrList polygonColliders;
  engine::Vector2 cellSize{1, 1};
  engine::Vector2 cellAnchor{0.5f, 0.5f};  // tile anchor in the cell, plus the collider offset
  engine::Vector2 cellGap{1, 1};
  engine::Vector2 colliderOffset{0, 0};
  Area area;
  std::unique_ptr<CellArray> map;  // none until a rectangle map is read
  engine::Ref<engine::Tilemap> tilemap2D;
  std::unique_ptr<IsometricMap> isometricMap;  // isometric maps
  std::unique_ptr<RectangleMap> rectangleMap;  // external-editor maps

  static const std::vector<LightingTilemapCollider2D*>& GetList();

  // Reads the engine tile map by mapType (hexagon and external-editor maps read nothing).
  void Initialize();
  void InitializeTilemapRectangle();
  // Finds the engine tile map on the object (into tilemap2D) and copies its grid's cell size and
  // gap (without grid: an error line, and the old values stay) and its tile anchor. None, with
  // nothing changed, when the object has no tile map.
  engine::Tilemap* ReadGrid();
  void InitializeTilemapIsometric();
  void InitializeSuperTilemapEditor() {}

  void OnEnable() override;
  void OnDisable() override;

  // Geometry shared by the tiles of this map that look alike (see LightingTile). The one cell
  // outline of a Tile map, by mapType:
  const std::shared_ptr<LightingTileGeometry>& CellGeometry();
  // The outline of one custom shape, by its sprite; polygons unset until a tile sets them.
  const std::shared_ptr<LightingTileGeometry>& ShapeGeometry(const engine::Sprite& sprite);

  // The edge lists of edgeColliders (open) or polygonColliders (closed), made again only when
  // those lists were changed.
  const Pair2DListList& ColliderPairs(bool closed);

  // A map whose cells have no size in the world cannot be walked: the passes skip it, and the
  // first time one warning names the map.
  void WarnScaleOnce();

  // Puts the rectangle, isometric and external-editor routines into the drawing order's slots.
  static void InstallRoutines();

 private:
  static std::vector<LightingTilemapCollider2D*>& Registry();
  void ReadColliderOutlines();
  // Every light redraws.
  static void ForceLightsUpdate();
  // The area for the cell bounds; false (with an error line) when it would hold more than
  // maxCells cells.
  bool SetArea(int xMin, int yMin, int sizeX, int sizeY);

  // Edge lists of one outline list and what they were made from.
  struct OutlinePairs {
    std::vector<const Vector2D*> firstPoints;
    std::vector<std::size_t> pointCounts;
    Pair2DListList pairs;
  };
  OutlinePairs edgePairs_, polygonPairs_;
  std::shared_ptr<LightingTileGeometry> cellGeometry_;
  std::unordered_map<int, std::shared_ptr<LightingTileGeometry>> shapeGeometry_;  // by sprite instance id
  bool scaleWarned_ = false;
};

// One light reaching a tile map, for collision events; nothing creates one yet.
struct LightTilemapCollision2D {
  engine::Ref<LightingSource2D> lightSource;
  engine::Ref<LightingTilemapCollider2D> tilemapCollider;
  std::vector<Vector2D> pointsColliding;
  LightingEventState lightingEventState = LightingEventState::None;
};
