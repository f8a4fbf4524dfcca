/*
 * Builds the showcase from a Tiled map and lets it be edited while the scene runs. The camera's
 * view and the look object come first because the map component holds pointers to both. BuildMap
 * then loads the chosen file or falls back to bare lighting, and the crates are placed from the
 * map it loaded.
 */
#include "game/scenes/showcase_scene.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "game/services/daylight_lamps.h"
#include "game/services/live_reload.h"
#include "game/showcase/crates.h"
#include "game/showcase/pointer_pusher.h"
#include "game/showcase/showcase_lights.h"
#include "game/showcase/showcase_look.h"
#include "game/showcase/showcase_map.h"
#include "game/showcase/showcase_view.h"

using engine::GameObject;

namespace {

// Read only while the scene is being built, so a change takes effect at the next
// BuildShowcaseScene.
std::filesystem::path gMapFile;  // --map, else empty for the dungeon

constexpr int kCrateCount = 6;
constexpr engine::Rect kFallbackBounds{0, 0, 21, 12};

ShowcaseView* BuildCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform()->SetPosition({0, 0, -10});
  auto* cam = go->AddComponent<engine::Camera>();
  cam->backgroundColor = {0.02f, 0.02f, 0.04f, 1};
  auto* view = go->AddComponent<ShowcaseView>();
  view->cam = cam;
  return view;
}

ShowcaseMap* BuildMap(ShowcaseView* view, ShowcaseLook* look) {
  GameObject* go = GameObject::Create("Showcase Map");
  auto* map = go->AddComponent<ShowcaseMap>();
  map->view = view;
  map->look = look;
  if (!gMapFile.empty()) {
    map->file = gMapFile;
    map->root = gMapFile.parent_path();
  } else {
    // If the lookup finds nothing, the plain relative path is used, so the read and the watcher
    // below still have a file name.
    map->file = engine::Resources::Find("Maps/dungeon", {".tmx"}).value_or("Maps/dungeon.tmx");
    map->root = engine::Resources::root();
  }
  auto result = ShowcaseMap::Read(map->file, map->root);
  // Show runs only after a successful read, as result.map is dereferenced for it. A failure of
  // either leads to the fallback.
  if (!result.ok() || !map->Show(*result.map)) {
    // Without its map the scene still shows its lights, over an empty room of the dungeon's size.
    if (!result.ok()) engine::Debug::LogError(result.error);
    view->Frame(kFallbackBounds);
    BuildShowcaseLights(go, {}, kFallbackBounds);
  }
  // Registered even when loading failed, so a later change to the file can still trigger Reload.
  if (LiveReload* watcher = LiveReload::instance.get()) {
    engine::Ref<ShowcaseMap> handle = map;
    watcher->Watch(map->file, engine::Ref<engine::Object>(handle), [handle] {
      if (handle) handle->Reload();
    });
  }
  return map;
}

}  // namespace

void SetShowcaseMap(const std::filesystem::path& file) { gMapFile = file; }

void BuildShowcaseScene() {
  ShowcaseView* view = BuildCamera();
  auto* look = GameObject::Create("Showcase Look")->AddComponent<ShowcaseLook>();
  ShowcaseMap* map = BuildMap(view, look);
  // Without a loaded map there are no spots to compute, so no crates are made.
  if (map->map()) BuildCrates(GameObject::Create("Crates"), CrateSpots(*map->map(), kCrateCount));
  GameObject* pusher = GameObject::Create("Pointer Pusher");
  pusher->AddComponent<PointerPusher>()->cam = view->cam;
  DimLampsForDaylight();
}
