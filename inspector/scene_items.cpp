/*
 * Lists the scene's lighting components as tagged references, finds the one nearest a world point
 * and outlines one with ImGui. CollectSceneItems pairs a kind with the registry it reads, and that
 * pairing is what makes the static_casts in Distance and DrawOutline valid. Both look the
 * reference up again before use, because a component can be gone by the time its item is picked or
 * drawn. Picking works in world units, drawing in screen pixels through ToScreen.
 */
#include "inspector/scene_items.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tilemap/tilemap.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace {

using Kind = SceneItem::Kind;
using engine::Vector2;

constexpr ImU32 kLightColour = IM_COL32(255, 220, 90, 255);
constexpr ImU32 kBufferColour = IM_COL32(255, 220, 90, 120);
constexpr ImU32 kOutlineColour = IM_COL32(90, 220, 255, 255);
// A light 0.5 units from the point beats the map it stands on, which scores 1; at 1.5 units away
// the map wins.
constexpr float kMapPickPenalty = 1;  // world units

template <class T>
void Append(std::vector<SceneItem>& out, Kind kind, const std::vector<T*>& list) {
  for (T* c : list) out.push_back({kind, engine::Ref<engine::Behaviour>(c)});
}

Vector2 Place(const engine::Behaviour& c) {
  const engine::Vector3 p = c.transform()->position();
  return {p.x, p.y};
}

// The world rectangle (min, max) of a tile map's cells; false without cells.
bool MapRectangle(LightingTilemapCollider2D& map, Vector2& min, Vector2& max) {
  engine::Tilemap* tilemap = map.tilemap2D.get();
  if (!tilemap) tilemap = map.gameObject()->GetComponent<engine::Tilemap>();
  if (!tilemap || tilemap->cellBounds().volume() == 0) return false;
  const engine::BoundsInt b = tilemap->cellBounds();
  // Starts inside out, so the first corner sets both ends; max is derived from min and must come
  // second.
  min = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  max = {-min.x, -min.y};
  // All four corners are converted, so the rectangle also holds when the cell axes do not run
  // along the world's.
  for (engine::Vector3Int corner : {b.min(), engine::Vector3Int{b.xMax(), b.yMin(), 0},
                                    engine::Vector3Int{b.xMin(), b.yMax(), 0}, engine::Vector3Int{b.xMax(), b.yMax(), 0}}) {
    const engine::Vector3 w = tilemap->CellToWorld({corner.x, corner.y, 0});
    min = {std::min(min.x, w.x), std::min(min.y, w.y)};
    max = {std::max(max.x, w.x), std::max(max.y, w.y)};
  }
  return true;
}

// Gives infinity for a gone component or a map without cells, which NearestItem then never picks.
float Distance(const SceneItem& item, Vector2 world) {
  engine::Behaviour* c = item.component.get();
  if (!c) return std::numeric_limits<float>::infinity();
  if (item.kind != Kind::TileMap) return (Place(*c) - world).magnitude();
  Vector2 min, max;
  if (!MapRectangle(static_cast<LightingTilemapCollider2D&>(*c), min, max)) return std::numeric_limits<float>::infinity();
  // With the map from x 2 to 6 and the point at 9 this is max(-7, 0, 3) = 3; between the edges
  // neither difference is above 0, so dx is 0.
  const float dx = std::max({min.x - world.x, 0.0f, world.x - max.x});
  const float dy = std::max({min.y - world.y, 0.0f, world.y - max.y});
  return std::sqrt(dx * dx + dy * dy) + kMapPickPenalty;
}

ImVec2 ToScreen(const engine::Camera& camera, float screenHeight, Vector2 world) {
  const engine::Vector3 s = camera.WorldToScreenPoint({world.x, world.y, 0});
  // Flips y: at height 720 a camera point 700 up lands 20 pixels below the top.
  return {s.x, screenHeight - s.y};
}

// World units to screen pixels along x at the camera.
float PixelsPerUnit(const engine::Camera& camera) {
  const engine::Vector3 a = camera.WorldToScreenPoint({0, 0, 0}), b = camera.WorldToScreenPoint({1, 0, 0});
  return std::fabs(b.x - a.x);
}

void OutlineLight(ImDrawList& list, LightingSource2D& light, const engine::Camera& camera, float h) {
  const Vector2 p = Place(light);
  const float r = light.lightSize;
  list.AddCircle(ToScreen(camera, h, p), r * PixelsPerUnit(camera), kLightColour, 64, 2);
  // The corners go upper left, then lower right: world y points up, so the upper one adds r.
  list.AddRect(ToScreen(camera, h, p + Vector2{-r, r}), ToScreen(camera, h, p + Vector2{r, -r}), kBufferColour, 0, 0, 1.5f);
  list.AddCircleFilled(ToScreen(camera, h, p), 4, kLightColour);
}

void OutlineCaster(ImDrawList& list, LightingCollider2D& caster, const engine::Camera& camera, float h) {
  const Polygon2DPtrList* polygons = caster.WorldPolygons();
  bool drawn = false;
  if (polygons)
    for (const auto& polygon : *polygons) {
      if (!polygon || polygon->pointsList.size() < 2) continue;
      // The buffer is fixed: points after the 256th are left out and the closing line runs from
      // the 256th back to the first.
      ImVec2 points[256];
      int n = 0;
      for (const auto& point : polygon->pointsList)
        if (n < 256) points[n++] = ToScreen(camera, h, {static_cast<float>(point->x), static_cast<float>(point->y)});
      list.AddPolyline(points, n, kOutlineColour, ImDrawFlags_Closed, 2);
      drawn = true;
    }
  // Without a drawable polygon a small ring still shows where the caster is.
  if (!drawn) list.AddCircle(ToScreen(camera, h, Place(caster)), 8, kOutlineColour, 16, 2);
}

void OutlineMap(ImDrawList& list, LightingTilemapCollider2D& map, const engine::Camera& camera, float h) {
  Vector2 min, max;
  if (MapRectangle(map, min, max))
    list.AddRect(ToScreen(camera, h, {min.x, max.y}), ToScreen(camera, h, {max.x, min.y}), kOutlineColour, 0, 0, 2);
}

void OutlineSprite(ImDrawList& list, LightingSpriteRenderer2D& sprite, const engine::Camera& camera, float h) {
  const Vector2 p = Place(sprite) + sprite.offsetPosition;
  // At least 4 pixels: a size of 0.1 at 20 pixels per unit would give a radius of 2.
  list.AddCircle(ToScreen(camera, h, p), std::max(sprite.GetSize() * PixelsPerUnit(camera), 4.0f), kOutlineColour, 48, 2);
}

}  // namespace

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Light: return "Light";
    case Kind::Caster: return "Caster";
    case Kind::TileMap: return "Tile map";
    case Kind::LitSprite: return "Lit sprite";
  }
  return "";
}

void CollectSceneItems(std::vector<SceneItem>& out) {
  out.clear();
  Append(out, Kind::Light, LightingSource2D::GetList());
  Append(out, Kind::Caster, LightingCollider2D::GetList());
  Append(out, Kind::TileMap, LightingTilemapCollider2D::GetList());
  Append(out, Kind::LitSprite, LightingSpriteRenderer2D::GetList());
}

// The result points into `items`, so it is valid only until that vector changes, for example when
// it is collected again.
const SceneItem* NearestItem(const std::vector<SceneItem>& items, Vector2 world) {
  const SceneItem* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const SceneItem& item : items) {
    const float d = Distance(item, world);
    // Strictly less, so the earlier item wins a tie: a light before a caster at the same place.
    if (d < bestDistance) {
      best = &item;
      bestDistance = d;
    }
  }
  return best;
}

void DrawOutline(ImDrawList& list, const SceneItem& item, const engine::Camera& camera, float h) {
  engine::Behaviour* c = item.component.get();
  if (!c) return;
  switch (item.kind) {
    case Kind::Light: return OutlineLight(list, static_cast<LightingSource2D&>(*c), camera, h);
    case Kind::Caster: return OutlineCaster(list, static_cast<LightingCollider2D&>(*c), camera, h);
    case Kind::TileMap: return OutlineMap(list, static_cast<LightingTilemapCollider2D&>(*c), camera, h);
    case Kind::LitSprite: return OutlineSprite(list, static_cast<LightingSpriteRenderer2D&>(*c), camera, h);
  }
}
