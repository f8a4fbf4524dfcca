/*
 * Picks floor cells for the crates and then builds the crates on them. CrateSpots has FreeCells
 * mark the usable cells in a grid stored row by row, index y * width + x, and claims one cell for
 * each place it serves. Its result goes to BuildCrates as positions local to the parent, so that
 * parent has to share the map's local space.
 */
#include "game/showcase/crates.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tilemap/tiled/tiled_map.h"
#include "game/showcase/map_geometry.h"
#include "lighting/collider/lighting_collider_2d.h"

using engine::Vector2;
using engine::tiled::TiledLayer;
using engine::tiled::TiledMap;

namespace {

constexpr float kCrateSize = 0.72f;  // units; the sprite's body at its pixels per unit
constexpr int kCrateOrder = 5;       // above the map's layers

// A tile's id within its set is its gid less the set's firstGid: gid 105 in a set starting at 101
// is tile 4. A gid without a set, or a tile its set has no record of, does not block.
bool Blocks(const TiledMap& map, uint32_t gid) {
  const auto* set = map.TileSetFor(gid);
  const auto* tile = set ? set->FindTile(static_cast<int>(gid - set->firstGid)) : nullptr;
  return tile && !tile->collision.empty();
}

// The two grids stay apart until every layer is read, so layer order does not matter: a wall
// beneath a floor tile still blocks its cell.
std::vector<bool> FreeCells(const TiledMap& map) {
  std::vector<bool> shown(static_cast<size_t>(map.width) * map.height), blocked(shown.size());
  for (const TiledLayer& layer : map.layers) {
    if (layer.kind != TiledLayer::Kind::Tiles || !layer.visible) continue;
    // A layer may differ in size from the map; the smaller size keeps the index inside both grids,
    // whose row length is the map's width.
    for (int y = 0; y < std::min(layer.height, map.height); ++y)
      for (int x = 0; x < std::min(layer.width, map.width); ++x) {
        const uint32_t gid = layer.Cell(x, y).gid;
        if (gid == 0) continue;
        const size_t i = static_cast<size_t>(y) * map.width + x;
        shown[i] = true;
        if (Blocks(map, gid)) blocked[i] = true;
      }
  }
  for (size_t i = 0; i < shown.size(); ++i) shown[i] = shown[i] && !blocked[i];
  return shown;
}

}  // namespace

// The places are served in order, each taking the nearest cell still free. The result can be
// shorter than `count`: there are only eight places, and the floor may run out first. A count of
// zero or less gives an empty list.
std::vector<Vector2> CrateSpots(const TiledMap& map, int count) {
  // Places as fractions of the map's cells: a loose ring about the middle.
  static constexpr Vector2 kPlaces[] = {{0.3f, 0.35f}, {0.7f, 0.35f}, {0.45f, 0.7f}, {0.8f, 0.7f},
                                        {0.2f, 0.65f}, {0.55f, 0.25f}, {0.35f, 0.55f}, {0.65f, 0.55f}};
  std::vector<bool> free = FreeCells(map);
  std::vector<Vector2> spots;
  for (int n = 0; n < count && n < static_cast<int>(std::size(kPlaces)); ++n) {
    // On a map 25 cells by 10 the first place falls at about (7.5, 3.5), the centre of cell (7,
    // 3).
    const float px = kPlaces[n].x * map.width, py = kPlaces[n].y * map.height;
    long best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int y = 0; y < map.height; ++y)
      for (int x = 0; x < map.width; ++x) {
        const long i = static_cast<long>(y) * map.width + x;
        // Squared distances are enough for comparing. On a tie the strict test below keeps the
        // cell met first in reading order.
        const float dx = x + 0.5f - px, dy = y + 0.5f - py, d = dx * dx + dy * dy;
        if (free[i] && d < bestDistance) {
          best = i;
          bestDistance = d;
        }
      }
    // Nothing was found because no cell is free, so the remaining places would fail as well.
    if (best < 0) break;
    free[best] = false;
    // Undoes the index: at width 25, cell 82 is column 7 of row 3.
    spots.push_back(CellCentre(map, static_cast<int>(best % map.width), static_cast<int>(best / map.width)));
  }
  return spots;
}

void BuildCrates(engine::GameObject* parent, const std::vector<Vector2>& spots) {
  auto sprite = engine::Resources::Load<engine::Sprite>("Sprites/showcase_crate");
  int n = 0;
  for (const Vector2& at : spots) {
    engine::GameObject* go = engine::GameObject::Create("Crate " + std::to_string(++n));
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = kCrateOrder;
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({kCrateSize, kCrateSize});
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetMass(2);
    body->SetDrag(4);
    body->SetAngularDrag(4);
    // Crates stand as tall as they are wide: the sun drags their outline one unit along its way,
    // and each crate keeps itself out of its own day shadow.
    auto* blocker = go->AddComponent<LightingCollider2D>();
    blocker->dayHeight = true;
    blocker->height = 1;
    blocker->generateDayMask = true;
  }
}
