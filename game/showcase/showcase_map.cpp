#include "game/showcase/showcase_map.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/tilemap/tiled/tiled_map_loader.h"
#include "game/showcase/light_spots.h"
#include "game/showcase/showcase_lights.h"
#include "game/showcase/showcase_view.h"

using engine::tiled::TiledLayer;
using engine::tiled::TiledLoadResult;
using engine::tiled::TiledMap;

TiledLoadResult ShowcaseMap::Read(const std::filesystem::path& file, const std::filesystem::path& root) {
  TiledLoadResult result = engine::tiled::TiledMapLoader::LoadQuiet(file, root);
  if (!result.ok()) return result;
  for (const TiledLayer& layer : result.map->layers)
    if (layer.kind == TiledLayer::Kind::Tiles) return result;
  result.map.reset();
  result.error = "Tiled map " + file.string() + ": no tile layer to light";
  return result;
}

void ShowcaseMap::Show(const TiledMap& map) {
  if (built_) engine::Object::DestroyImmediate(built_.get());
  map_ = map;
  geometry_ = MapGeometry::Of(map);
  engine::GameObject* built = engine::GameObject::Create("Map");
  built->transform()->SetParent(transform(), false);
  built_ = built;
  BuildShowcaseLights(built, FindLightSpots(map, geometry_), geometry_.Bounds());
  if (view) view->Frame(geometry_.Bounds());
}

bool ShowcaseMap::Reload() {
  TiledLoadResult result = Read(file, root);
  if (!result.ok()) {
    engine::Debug::LogWarning(result.error + "; the last good map stays");
    return false;
  }
  Show(*result.map);
  engine::Debug::Log("Shadeball: map " + file.string() + " reloaded");
  return true;
}
