#pragma once
#include <memory>
#include <vector>

#include "lighting/collider/lighting_mask_mode.h"
#include "lighting/source/layer_setting.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace engine {
class Texture2D;
class Tilemap;
namespace tiled {
struct TiledBuild;
}  // namespace tiled
}  // namespace engine

// Lights tile maps built from maps of the Tiled editor. A layer on an isometric grid becomes an
// isometric map read from its tile map; a layer on a rectangle grid becomes an external-editor
// map: one record per tile with its cell and its rectangle of the tile-set texture, a map of its
// own per tile-set texture the layer uses (the sprite mask draws from one texture).
class LightingTilemapTiled {
 public:
  struct Settings {
    LightingLayer lightingCollisionLayer = LightingLayer::Layer1;
    LightingLayer lightingMaskLayer = LightingLayer::Layer1;
    LightingTilemapCollider2D::ColliderType colliderType = LightingTilemapCollider2D::ColliderType::Tile;
    LightingTilemapCollider2D::MaskType maskType = LightingTilemapCollider2D::MaskType::Sprite;
    LightingMaskMode maskMode = LightingMaskMode::Visible;
  };

  // Every tile layer of the build, with the same settings.
  static std::vector<LightingTilemapCollider2D*> Light(const engine::tiled::TiledBuild& build,
                                                       const Settings& settings);
  // One tile layer: the components added to its object (none for an empty rectangle layer).
  static std::vector<LightingTilemapCollider2D*> Light(engine::Tilemap& tilemap, const Settings& settings);

  // The external-editor records of the tiles of `tilemap` whose sprites come from `texture`:
  // rectangleMap (cells relative to the bounds, texture rectangles mirrored by the cells'
  // flips) and the cell array, placed so that each tile's centre is its cell's centre.
  static void FillExternal(LightingTilemapCollider2D& id, engine::Tilemap& tilemap,
                           const std::shared_ptr<engine::Texture2D>& texture);

 private:
  static LightingTilemapCollider2D* AddMap(engine::Tilemap& tilemap, LightingTilemapCollider2D::MapType mapType,
                                           const Settings& settings);
};
