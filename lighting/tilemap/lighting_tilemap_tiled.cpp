#include "lighting/tilemap/lighting_tilemap_tiled.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tilemap/tiled/tiled_tilemap_builder.h"
#include "engine/tilemap/tilemap.h"

namespace {

using MapType = LightingTilemapCollider2D::MapType;

// Calls visit(cell, sprite) for every tile of the map's first layer (z 0) that shows a sprite.
template <class Visit>
void ForEachSprite(const engine::Tilemap& tilemap, Visit visit) {
  const engine::BoundsInt b = tilemap.cellBounds();
  if (b.zMin() > 0 || b.zMax() <= 0) return;
  engine::TileData data;
  for (int y = b.yMin(); y < b.yMax(); ++y) {
    for (int x = b.xMin(); x < b.xMax(); ++x) {
      if (!tilemap.HasTile({x, y, 0})) continue;
      data = engine::TileData{};
      if (tilemap.GetTileData({x, y, 0}, data) && data.sprite && data.sprite->texture())
        visit(engine::Vector3Int{x, y, 0}, data.sprite);
    }
  }
}

// The sprite's rectangle in texture coordinates, mirrored as the cell shows it.
engine::Rect TextureRect(const engine::Sprite& sprite, std::uint8_t flags) {
  const engine::Texture2D& texture = *sprite.texture();
  const engine::Rect r = sprite.rect();
  const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
  engine::Rect uv{r.x / w, r.y / h, r.width / w, r.height / h};
  if (flags & engine::TileFlip::FlipX) uv = {uv.xMax(), uv.y, -uv.width, uv.height};
  if (flags & engine::TileFlip::FlipY) uv = {uv.x, uv.yMax(), uv.width, -uv.height};
  return uv;
}

}  // namespace

std::vector<LightingTilemapCollider2D*> LightingTilemapTiled::Light(const engine::tiled::TiledBuild& build,
                                                                    const Settings& settings) {
  std::vector<LightingTilemapCollider2D*> lit;
  for (engine::Tilemap* tilemap : build.tilemaps) {
    if (!tilemap) continue;
    for (LightingTilemapCollider2D* id : Light(*tilemap, settings)) lit.push_back(id);
  }
  return lit;
}

std::vector<LightingTilemapCollider2D*> LightingTilemapTiled::Light(engine::Tilemap& tilemap,
                                                                    const Settings& settings) {
  if (tilemap.cellLayout().layout == engine::GridLayout::Isometric) {
    return {AddMap(tilemap, MapType::TilemapIsometric, settings)};
  }
  // The textures the layer's tiles come from, in the order they first appear.
  std::vector<std::shared_ptr<engine::Texture2D>> textures;
  ForEachSprite(tilemap, [&](engine::Vector3Int, const std::shared_ptr<engine::Sprite>& sprite) {
    if (std::find(textures.begin(), textures.end(), sprite->texture()) == textures.end())
      textures.push_back(sprite->texture());
  });
  std::vector<LightingTilemapCollider2D*> lit;
  for (const std::shared_ptr<engine::Texture2D>& texture : textures) {
    LightingTilemapCollider2D* id = AddMap(tilemap, MapType::SuperTilemapEditor, settings);
    FillExternal(*id, tilemap, texture);
    lit.push_back(id);
  }
  return lit;
}

LightingTilemapCollider2D* LightingTilemapTiled::AddMap(engine::Tilemap& tilemap, MapType mapType,
                                                        const Settings& settings) {
  auto* id = tilemap.gameObject()->AddComponent<LightingTilemapCollider2D>();
  id->mapType = mapType;
  id->lightingCollisionLayer = settings.lightingCollisionLayer;
  id->lightingMaskLayer = settings.lightingMaskLayer;
  id->colliderType = settings.colliderType;
  id->maskType = settings.maskType;
  id->maskMode = settings.maskMode;
  // It was read as a rectangle map when it was enabled: that reading goes.
  id->map.reset();
  id->Initialize();
  return id;
}

void LightingTilemapTiled::FillExternal(LightingTilemapCollider2D& id, engine::Tilemap& tilemap,
                                        const std::shared_ptr<engine::Texture2D>& texture) {
  const engine::BoundsInt b = tilemap.cellBounds();
  const engine::Vector3 cellSize = tilemap.cellLayout().cellSize;
  id.tilemap2D = &tilemap;
  id.cellSize = {cellSize.x, cellSize.y};
  // Records count from the bounds' corner and the passes from the area's centre: with the area
  // moved by its half size, and the tile centred in its cell, each tile lands on its cell.
  id.cellAnchor = {0.5f, 0.5f};
  id.area.size = {b.size.x, b.size.y, 1};
  id.area.position = {b.xMin() + b.size.x / 2, b.yMin() + b.size.y / 2, 0};
  auto records = std::make_unique<RectangleMap>();
  records->width = b.size.x;
  records->height = b.size.y;
  records->tilesetTexture = texture;
  auto cells = std::make_unique<LightingTilemapCollider2D::CellArray>(b.size.x, b.size.y);
  ForEachSprite(tilemap, [&](engine::Vector3Int cell, const std::shared_ptr<engine::Sprite>& sprite) {
    if (sprite->texture() != texture) return;
    const RectangleTile::Cell position{cell.x - b.xMin(), cell.y - b.yMin()};
    RectangleTile record;
    record.position = position;
    record.uv = TextureRect(*sprite, tilemap.GetTileFlags(cell));
    record.tile = std::make_unique<LightingTile>();
    record.tile->SetOriginalSprite(sprite);
    record.tile->GetShapePolygons();  // custom shapes are fetched now, not while drawing
    auto tile = std::make_unique<LightingTile>();
    tile->SetOriginalSprite(sprite);
    cells->Set(position.x, position.y, std::move(tile));
    records->mapTiles.push_back(std::move(record));
  });
  id.rectangleMap = std::move(records);
  id.map = std::move(cells);
  id.edgeColliders.clear();
  id.polygonColliders.clear();
}
