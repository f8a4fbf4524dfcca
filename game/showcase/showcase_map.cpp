#include "game/showcase/showcase_map.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/tilemap/tiled/tiled_build_budget.h"
#include "engine/tilemap/tiled/tiled_tilemap_builder.h"
#include "engine/tilemap/tilemap.h"
#include "engine/tilemap/tilemap_collider2d.h"
#include "game/showcase/light_spots.h"
#include "game/showcase/map_geometry.h"
#include "game/showcase/map_light_objects.h"
#include "game/showcase/showcase_lights.h"
#include "game/showcase/showcase_look.h"
#include "game/showcase/showcase_view.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"
#include "lighting/tilemap/lighting_tilemap_tiled.h"

using engine::tiled::TiledLayer;
using engine::tiled::TiledLoadResult;
using engine::tiled::TiledMap;

namespace {

// The map's layers draw below everything else of the scene.
constexpr int kMapSortingOrder = -20;

// Layers whose tiles have collision shapes cast shadows from those shapes and are lit where
// their shadows start (their tiles' pictures are their masks); the others only take the light.
// Isometric layers are lit as the Tiled bridge lights them. Rectangle layers read their engine
// tile map as a rectangle map: the bridge's external-editor records would cast each cell's whole
// square, closing the window and squaring the pillars' shadows.
void Light(engine::Tilemap* tilemap, bool isometric) {
  using Collider = LightingTilemapCollider2D;
  engine::GameObject* go = tilemap->gameObject();
  const bool casts = go->GetComponent<engine::TilemapCollider2D>() != nullptr;
  LightingTilemapTiled::Settings settings;
  settings.colliderType = casts ? Collider::ColliderType::SpriteCustomPhysicsShape : Collider::ColliderType::None;
  settings.maskType = casts ? Collider::MaskType::Sprite : Collider::MaskType::None;
  if (isometric) {
    for (Collider* lit : LightingTilemapTiled::Light(*tilemap, settings)) lit->dayHeight = casts;
    return;
  }
  // The map is built inactive: the component reads it with its settings in place once the map
  // comes alive.
  auto* lit = go->AddComponent<Collider>();
  lit->mapType = Collider::MapType::TilemapRectangle;
  lit->colliderType = settings.colliderType;
  lit->maskType = settings.maskType;
  lit->dayHeight = casts;
}

// The profile the map names by its property "lightingProfile" (none when it names none); an
// unknown name is a warning and changes nothing.
void ChooseProfile(const TiledMap& map, ShowcaseLook* look) {
  if (look == nullptr) return;
  const engine::tiled::TiledProperty* p = engine::tiled::FindProperty(map.properties, "lightingProfile");
  if (p == nullptr || p->value.empty()) {
    look->UseProfile(nullptr);
    return;
  }
  auto profile = p->type == "string" ? Lighting2DSettingsProfile::LoadNamed(p->value) : nullptr;
  if (!profile) {
    engine::Debug::LogWarning("Tiled map " + map.path.string() + ": lightingProfile '" + p->value +
                              "' names no profile of " + (engine::Resources::root() / "Profiles").string() +
                              "; the current profile stays");
    return;
  }
  look->UseProfile(std::move(profile));
}

}  // namespace

TiledLoadResult ShowcaseMap::Read(const std::filesystem::path& file, const std::filesystem::path& root) {
  TiledLoadResult result = engine::tiled::TiledMapLoader::LoadQuiet(file, root);
  if (!result.ok()) return result;
  std::string problem;
  bool hasTiles = false;
  for (const TiledLayer& layer : result.map->layers) hasTiles = hasTiles || layer.kind == TiledLayer::Kind::Tiles;
  if (!hasTiles) {
    problem = "Tiled map " + file.string() + ": no tile layer to light";
  } else if (problem = engine::tiled::TiledBuildBudget{}.Check(*result.map); problem.empty()) {
    // Every picture decodes and holds its tiles, so that a map that cannot be shown is refused
    // before play (the pictures are decoded again when it is built).
    engine::tiled::TiledTileAssets assets;
    engine::tiled::TiledTilemapBuilder::MakeAssets(*result.map, {}, assets, problem);
  }
  if (problem.empty()) return result;
  result.map.reset();
  result.error = problem;
  return result;
}

bool ShowcaseMap::Show(const TiledMap& map) {
  engine::tiled::TiledBuildOptions options;
  options.sortingOrder = kMapSortingOrder;
  options.active = false;  // its colliders are made once, when everything is in place
  engine::tiled::TiledBuild build = engine::tiled::TiledTilemapBuilder::Build(map, options);
  if (!build.ok()) {
    engine::Debug::LogWarning("Tiled map " + map.path.string() + ": " + build.error);
    return false;
  }
  if (built_) engine::Object::DestroyImmediate(built_.get());
  map_ = map;
  engine::GameObject* built = engine::GameObject::Create("Map");
  built->transform()->SetParent(transform(), false);
  built_ = built;
  build.root->transform()->SetParent(built->transform(), false);
  const bool isometric = map.orientation == engine::tiled::TiledOrientation::Isometric;
  for (engine::Tilemap* tilemap : build.tilemaps) Light(tilemap, isometric);
  build.root->SetActive(true);
  const engine::Rect bounds = MapBounds(map);
  const MapLightObjects objects = MapLightObjects::Build(built, map, build.assets);
  BuildShowcaseLights(built, FindLightSpots(map), bounds, !objects.empty());
  ChooseProfile(map, look.get());
  if (view) view->Frame(bounds);
  return true;
}

bool ShowcaseMap::Reload() {
  TiledLoadResult result = Read(file, root);
  if (!result.ok()) {
    engine::Debug::LogWarning(result.error + "; the last good map stays");
    return false;
  }
  if (!Show(*result.map)) return false;
  engine::Debug::Log("Shadeball: map " + file.string() + " reloaded");
  return true;
}
