// Saving what the inspector edited on the lights of a map back into that map's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "../game/game_fixture.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/graphics.h"
#include "engine/tilemap/tiled/tiled_map_object.h"
#include "game/gameplay/light_flicker.h"
#include "game/scenes/scenes.h"
#include "game/scenes/showcase_scene.h"
#include "inspector/inspector.h"
#include "inspector/map_write_back.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// The showcase on a copy of the shipped crypt, whose lights are all objects of its map.
class InspectorMapSaveTest : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::GraphicsDevice::InitHeadless(800, 600));
    GameTest::SetUp();
    engine::Graphics::Install();
    engine::Physics2D::Install();
    engine::Input::Reset();
    engine::Input::Install();
    Lighting2D::ResetToDefaults();
    RegisterScenes();
    Inspector::Install();
    // Saving writes into this copy under the test's data directory, which is why it comes after
    // the base SetUp and why the shipped map stays unchanged.
    fs::copy(fs::path(SHADEBALL_ASSETS_DIR) / "Maps", dataDir / "maps", fs::copy_options::recursive);
    map_ = dataDir / "maps" / "crypt.tmj";
    // Has to be set before Load, which makes the scene from it.
    SetShowcaseMap(map_);
  }
  void TearDown() override {
    Inspector::Shutdown();
    // Otherwise the next showcase would be made from a path inside this test's data directory.
    SetShowcaseMap({});
    engine::InputScript::Clear();
    engine::Input::Reset();
    GameTest::TearDown();
    engine::Graphics::Uninstall();
    Lighting2D::ResetToDefaults();
    LightingManager2D::initialized = false;
  }
  static void Load() {
    engine::SceneManager::LoadScene("Showcase");
    // LoadScene only asks for the scene; this makes it at once, so the frames below already run in
    // it.
    engine::SceneManager::ProcessPendingLoad();
    RunFrames(2);
  }
  // Every light and lit sprite made from a map object, with its properties, by object name.
  static std::map<std::string, MapWriteBack::Properties> MapItems() {
    std::map<std::string, MapWriteBack::Properties> items;
    auto add = [&](SceneItem::Kind kind, engine::Behaviour* c) {
      // The marker component tells what came from the map from what the scene made in code. Items
      // are kept by name, so two with the same name would count as one and the size check in the
      // test would notice.
      if (c->gameObject()->GetComponent<engine::tiled::TiledMapObject>())
        items[c->gameObject()->name] = MapWriteBack::PropertiesOf({kind, c});
    };
    for (LightingSource2D* l : LightingSource2D::GetList()) add(SceneItem::Kind::Light, l);
    for (LightingSpriteRenderer2D* s : LightingSpriteRenderer2D::GetList()) add(SceneItem::Kind::LitSprite, s);
    return items;
  }
  static void Click(engine::Vector2 at) {
    // Move, press and release on three frames in a row, counted from the next one; the fourth
    // frame run lets the inspector act on the release.
    const int f = engine::Time::frameCount + 1;
    const std::string xy = std::to_string(at.x) + " " + std::to_string(at.y);
    std::string error;
    auto script = engine::InputScript::Parse(std::to_string(f) + " mouse-move " + xy + "\n" + std::to_string(f + 1) +
                                                 " mouse-down 0\n" + std::to_string(f + 2) + " mouse-up 0\n",
                                             "click", error);
    ASSERT_TRUE(script) << error;
    engine::InputScript::Use(std::move(*script));
    RunFrames(4);
  }

  fs::path map_;
};

// Takes the properties of the map's items three times: as shipped, after the edits, and after
// saving and loading again. The last two have to be equal and differ from the first.
TEST_F(InspectorMapSaveTest, EditedMapLightsAreWrittenIntoTheMapAndReadBackTheSame) {
  Load();
  const auto shipped = MapItems();
  ASSERT_EQ(shipped.size(), 5u) << "the crypt's four lights and its glowing pool";
  auto* lantern = GameObject::Find("Crypt Lantern")->GetComponent<LightingSource2D>();
  auto* pool = GameObject::Find("Glowing Pool")->GetComponent<LightingSpriteRenderer2D>();
  ASSERT_TRUE(lantern && pool);

  Inspector::SetOpen(true);
  RunFrames(1);
  EXPECT_FALSE(Inspector::FieldRect("Save map lights")) << "nothing of a map shown yet";
  // Shown once each before they are edited, as a click in the list or the world would.
  for (const SceneItem& item : {SceneItem{SceneItem::Kind::Light, lantern}, SceneItem{SceneItem::Kind::LitSprite, pool}}) {
    // Both kinds are shown, a light and a lit sprite, so that the save has to cover edits on each
    // of them.
    Inspector::Select(item);
    RunFrames(2);
  }
  lantern->lightSize = 7.25f;
  // 0.6 is 153 / 255 and 0.2 is 51 / 255. A colour between two such steps would come back rounded,
  // and the comparison after loading would fail.
  lantern->lightColor = {1, 0.6f, 0.2f, 1};  // what 8 bits a channel hold exactly
  lantern->gameObject()->GetComponent<LightFlicker>()->flickersPerSecond = 4;
  lantern->layerSetting = {LayerSetting{LightingLayer::Layer2, LightingLayerType::ShadowOnly}};
  // 0.375 is 3 / 8, exact in binary like the 7.25 above, so writing it as text and reading it back
  // gives the same value.
  pool->alpha = 0.375f;
  // Taken from the live components before the save, so it is what the file has to give back.
  const auto edited = MapItems();
  RunFrames(1);
  auto button = Inspector::FieldRect("Save map lights");
  ASSERT_TRUE(button);
  Click(button->center());
  EXPECT_NE(Inspector::status().find("Saved"), std::string::npos) << Inspector::status();
  EXPECT_NE(Inspector::status().find("crypt.tmj"), std::string::npos) << Inspector::status();

  Inspector::SetOpen(false);
  {
    engine::LogCapture log;
    Load();  // the scene made again from the saved file
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << "every property written is one the map's reader takes";
  }
  EXPECT_EQ(MapItems(), edited);
  // Guards against a comparison of nothing: if the edits had not reached the properties, the line
  // above would hold for the untouched map too.
  EXPECT_NE(MapItems(), shipped);

  // Saving again with nothing changed since writes nothing.
  const auto written = fs::last_write_time(map_);
  Inspector::SetOpen(true);
  // The scene was made again, so the light is looked up anew; the pointers taken before the reload
  // belong to the old scene. A map light has to be shown for the save button to appear.
  Inspector::Select({SceneItem::Kind::Light, GameObject::Find("Ghost Light")->GetComponent<LightingSource2D>()});
  RunFrames(2);
  Click(Inspector::FieldRect("Save map lights").value_or(engine::Rect{}).center());
  EXPECT_EQ(Inspector::status(), "Nothing edited to save into the map");
  // The status text alone could be right while the same content was written once more; the file's
  // time shows that it was left untouched.
  EXPECT_EQ(fs::last_write_time(map_), written);
}

}  // namespace
