// The "Showcase" scene on the headless context: the dungeon lit where its tiles ask, crates
// pushed by the mouse, another map framed to fit, and the map reloaded while the scene runs.
#include <stb_image_write.h>

#include <cmath>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tilemap.h"
#include "game/scenes/scenes.h"
#include "game/scenes/showcase_scene.h"
#include "game/services/live_reload.h"
#include "game/gameplay/light_flicker.h"
#include "game/showcase/showcase_look.h"
#include "game/showcase/showcase_map.h"
#include "game/showcase/sun_through_window.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace {

using engine::GameObject;
using engine::Vector2;

class ShowcaseTest : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::GraphicsDevice::InitHeadless(160, 90));
    GameTest::SetUp();
    engine::Graphics::Install();
    engine::Physics2D::Install();
    engine::Input::Reset();
    engine::Input::Install();
    Lighting2D::ResetToDefaults();
    RegisterScenes();
  }
  void TearDown() override {
    SetShowcaseMap({});
    engine::InputScript::Clear();
    engine::Input::Reset();
    GameTest::TearDown();
    engine::Graphics::Uninstall();
    Lighting2D::ResetToDefaults();
    LightingManager2D::initialized = false;
  }
  void Load() {
    engine::SceneManager::LoadScene("Showcase");
    engine::SceneManager::ProcessPendingLoad();
    RunFrames(2);
  }
  static int CountLights(const std::string& name) {
    int n = 0;
    for (LightingSource2D* light : LightingSource2D::GetList()) n += light->gameObject()->name == name;
    return n;
  }
  static engine::InputEvent Key(engine::KeyCode key, bool down) {
    engine::InputEvent e;
    e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
    e.key = key;
    return e;
  }
  static engine::Camera* Camera() { return GameObject::Find("Main Camera")->GetComponent<engine::Camera>(); }
  static ShowcaseMap* Map() { return GameObject::Find("Showcase Map")->GetComponent<ShowcaseMap>(); }
  static void Mouse(engine::InputEvent::Type type, Vector2 world) {
    const engine::Vector3 p = Camera()->WorldToScreenPoint({world.x, world.y, 0});
    engine::InputEvent event;
    event.type = type;
    event.position = {p.x, p.y};
    engine::Input::Apply(event);
  }

  // An isometric map of `width` × 4 cells of one plain tile, its picture beside it.
  std::filesystem::path WriteIsometricMap(int width, const std::string& mapProperties = "",
                                          const std::string& objects = "") {
    const std::vector<unsigned char> grey(64 * 32 * 4, 160);
    const auto picture = dataDir / "maps/plain.png";
    std::filesystem::create_directories(picture.parent_path());
    stbi_write_png(picture.c_str(), 64, 32, 4, grey.data(), 64 * 4);
    std::string cells;
    for (int i = 0; i < width * 4; ++i) cells += i ? ",1" : "1";
    const auto file = dataDir / "maps/plain.tmx";
    WriteFile(file, "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"isometric\" width=\"" +
                        std::to_string(width) +
                        "\" height=\"4\" tilewidth=\"64\" tileheight=\"32\" infinite=\"0\">\n" +
                        mapProperties +
                        " <tileset firstgid=\"1\" name=\"plain\" tilewidth=\"64\" tileheight=\"32\" tilecount=\"1\" "
                        "columns=\"1\"><image source=\"plain.png\" width=\"64\" height=\"32\"/></tileset>\n"
                        " <layer id=\"1\" name=\"Ground\" width=\"" +
                        std::to_string(width) + "\" height=\"4\"><data encoding=\"csv\">" + cells +
                        "</data></layer>\n" + objects + "</map>\n");
    return file;
  }
};

TEST_F(ShowcaseTest, TheDungeonIsLitWhereItsTilesAsk) {
  engine::LogCapture log;
  Load();
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  EXPECT_EQ(CountLights("Torch Light"), 7);
  EXPECT_EQ(CountLights("Brazier Light"), 1);
  EXPECT_EQ(CountLights("Candle Light"), 2);
  EXPECT_EQ(CountLights("Sun Light"), 1) << "the two windows side by side share one sun";
  EXPECT_EQ(CountLights("Wandering Light"), 1);
  EXPECT_EQ(LightingSpriteRenderer2D::GetList().size(), 2u) << "the rune circle and the wisp";
  // Floor, walls and decorations; only the walls (and props) cast shadows.
  ASSERT_EQ(LightingTilemapCollider2D::GetList().size(), 3u);
  int casting = 0;
  for (LightingTilemapCollider2D* map : LightingTilemapCollider2D::GetList())
    casting += map->colliderType != LightingTilemapCollider2D::ColliderType::None;
  EXPECT_EQ(casting, 1);
  for (int i = 1; i <= 6; ++i) {
    GameObject* crate = GameObject::Find("Crate " + std::to_string(i));
    ASSERT_NE(crate, nullptr) << i;
    auto* blocker = crate->GetComponent<LightingCollider2D>();
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(blocker->dayHeight && blocker->height >= 1) << "crates cast day shadows like the pillars";
    EXPECT_TRUE(blocker->generateDayMask);
  }
  // The whole dungeon (21 × 12 cells) is in view.
  EXPECT_GE(Camera()->orthographicSize, 6.0f);
  EXPECT_GE(Camera()->orthographicSize * Camera()->aspect(), 10.5f);
}

// The sun stands against the way the day shadows fall, outside the window; never inside the map.
TEST(SunThroughWindowTest, StandsWhereTheDayShadowsSayUnlessThatIsInside) {
  SunThroughWindow sun;
  sun.window = {5, 11.5f};
  sun.inward = {0, -1};
  sun.distance = 3;
  struct Case {
    float degrees;
    Vector2 expected;
  } cases[] = {{-90, {5, 14.5f}}, {-60, {5 - 1.5f, 11.5f + 2.598076f}}, {0, {5, 14.5f}}, {90, {5, 14.5f}}};
  // The sun lies 3 units from the window, against the shadow's direction. At -60 degrees that
  // direction is (0.5, -0.866), which gives (3.5, 14.098). At 0 the shadows run along the wall and
  // at 90 the sun would land inside at y 8.5, so both fall back to straight out from the window,
  // as at -90.
  for (const Case& c : cases) {
    const Vector2 at = sun.SunPosition(c.degrees);
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.degrees;
    EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.degrees;
  }
}

TEST_F(ShowcaseTest, ItsLookLastsWhileItRunsAndTheRunsComesBackAfter) {
  // Read before the scene loads, while the run's own profile is the one in force.
  const engine::Color runs = Lighting2D::GetProfile()->commonSettings.darknessColor;
  Load();
  const auto showcase = Lighting2DSettingsProfile::Load(ShowcaseLook::profilePath);
  ASSERT_TRUE(showcase);
  EXPECT_EQ(Lighting2D::commonSettings.darknessColor, showcase->commonSettings.darknessColor);
  // The two colours must differ, or the checks before and after could not tell one look from the
  // other.
  EXPECT_NE(Lighting2D::commonSettings.darknessColor, runs);
  engine::SceneManager::LoadScene("Menu");
  RunFrames(1);
  EXPECT_EQ(Lighting2D::commonSettings.darknessColor, runs);
}

TEST_F(ShowcaseTest, AProfileChosenForTheRunStays) {
  auto chosen = std::make_shared<Lighting2DSettingsProfile>();
  chosen->name = "Profiles/Lighting Chosen";
  chosen->commonSettings.darknessColor = {0.3f, 0.2f, 0.1f, 1};
  // Both steps are needed: the pointer makes this the run's profile, and UpdateByProfile puts its
  // values into the static settings that the scene must then leave alone.
  Lighting2D::profile = chosen;
  Lighting2D::UpdateByProfile(chosen.get());
  Load();
  EXPECT_EQ(Lighting2D::commonSettings.darknessColor, chosen->commonSettings.darknessColor);
}

TEST_F(ShowcaseTest, TheMouseHeldBesideACratePushesIt) {
  Load();
  GameObject* crate = GameObject::Find("Crate 1");
  const engine::Vector3 start = crate->transform()->position();
  // Moves the pointer beside the crate before pressing, so the push starts from the left and not
  // from wherever the mouse was.
  Mouse(engine::InputEvent::Type::MouseMove, {start.x - 1.0f, start.y});
  Mouse(engine::InputEvent::Type::MouseDown, {start.x - 1.0f, start.y});
  // Thirty steps of 0.05 carry the pointer 1.5 units, from one unit left of the crate's start to
  // half a unit past it. The small step per frame lets physics push the crate along instead of
  // having the pointer jump into it.
  for (int i = 1; i <= 30; ++i) {
    Mouse(engine::InputEvent::Type::MouseMove, {start.x - 1.0f + i * 0.05f, start.y});
    RunFrames(1);
  }
  EXPECT_GT(crate->transform()->position().x - start.x, 0.3f);
  Mouse(engine::InputEvent::Type::MouseUp, {start.x + 0.5f, start.y});
  RunFrames(2);
  EXPECT_FALSE(GameObject::Find("Pointer Pusher")->GetComponent<engine::CircleCollider2D>()->enabled())
      << "released, the pusher takes no part";
}

// The lighting overlay has the same two keys in the showcase and in the match.
TEST_F(ShowcaseTest, BothOverlayKeysWorkInBothScenes) {
  using engine::KeyCode;
  auto press = [](std::initializer_list<KeyCode> keys) {
    std::vector<engine::ScriptedInput> script;
    for (KeyCode k : keys) script.push_back({engine::Time::frameCount + 1, Key(k, true)});
    for (KeyCode k : keys) script.push_back({engine::Time::frameCount + 2, Key(k, false)});
    engine::InputScript::Use(script);
    RunFrames(2);
  };
  for (const char* scene : {"Showcase", "InGame"}) {
    SCOPED_TRACE(scene);
    engine::SceneManager::LoadScene(scene);
    engine::SceneManager::ProcessPendingLoad();
    RunFrames(2);
    LightingManager2D* manager = LightingManager2D::Get();
    press({KeyCode::F3});
    EXPECT_TRUE(manager->debug);
    press({KeyCode::LeftControl, KeyCode::LeftShift, KeyCode::L});
    EXPECT_FALSE(manager->debug);
    press({KeyCode::LeftControl, KeyCode::LeftShift, KeyCode::L});
    EXPECT_TRUE(manager->debug);
    press({KeyCode::F3});
    EXPECT_FALSE(manager->debug);
  }
}

// The dungeon's light buffers, over its tile maps and crates, drawn with the lighting's fast
// paths and plainly, pass after pass: every buffer within 2 levels of its plain drawing in all
// but a few pixels.
TEST_F(ShowcaseTest, EveryLightBufferMatchesItsPlainDrawing) {
  Load();
  engine::Time::timeScale = 0;  // nothing moves between the two drawings
  RunFrames(1);
  auto redraw = [](bool plain) {
    Lighting2D::plainLightBuffers = plain;
    for (LightingSource2D* light : LightingSource2D::GetList()) light->movement.ForceUpdate();
    RunFrames(1);
    Lighting2D::plainLightBuffers = false;
    std::vector<std::vector<int>> buffers;
    for (LightingSource2D* light : LightingSource2D::GetList()) {
      std::vector<int> levels;
      if (light->buffer && light->buffer->renderTexture)
        for (const engine::Color& c : light->buffer->renderTexture->ReadColors())
          levels.push_back(static_cast<int>(std::lround(c.r * 255)));
      buffers.push_back(std::move(levels));
    }
    return buffers;
  };
  const auto fast = redraw(false);
  const auto plain = redraw(true);
  ASSERT_EQ(fast.size(), plain.size());
  int drawn = 0;
  for (std::size_t i = 0; i < fast.size(); ++i) {
    SCOPED_TRACE(LightingSource2D::GetList()[i]->gameObject()->name);
    ASSERT_EQ(fast[i].size(), plain[i].size());
    int beyond = 0;
    for (std::size_t p = 0; p < fast[i].size(); ++p) beyond += std::abs(fast[i][p] - plain[i][p]) > 2;
    EXPECT_LE(beyond, 8);
    drawn += !fast[i].empty();
  }
  EXPECT_GE(drawn, 10) << "the lights in view hold buffers";
  engine::Time::timeScale = 1;
}

TEST_F(ShowcaseTest, ItKeepsRunningWhenTheWindowLosesFocus) {
  Load();
  GameObject* wanderer = GameObject::Find("Wandering Light");
  const engine::Vector3 before = wanderer->transform()->position();
  engine::Application::SetFocused(false);
  RunFrames(10);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_NE(wanderer->transform()->position(), before);
}

TEST_F(ShowcaseTest, AnotherMapIsFramedToFitTheView) {
  SetShowcaseMap(WriteIsometricMap(6));
  engine::LogCapture log;
  Load();
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  // Its diamond (5 × 2.5 units at one unit a cell) is centred in the view and held whole: every
  // tile the renderer draws lies inside.
  const engine::Rect diamond{-3, 0, 5, 2.5f};
  engine::Camera* cam = Camera();
  const engine::Vector3 at = cam->transform()->position();
  // The centre is (-3 + 5 / 2, 0 + 2.5 / 2) = (-0.5, 1.25).
  EXPECT_NEAR(at.x, diamond.center().x, 1e-4f);
  EXPECT_NEAR(at.y, diamond.center().y, 1e-4f);
  const float halfHeight = cam->orthographicSize, halfWidth = halfHeight * cam->aspect();
  // Every cell's corners, as the tile map's own grid places them, are in view.
  auto* tilemap = GameObject::Find("Ground")->GetComponent<engine::Tilemap>();
  // The bounds are a first cell and a size, so the loops stop before position plus size.
  const engine::BoundsInt cells = tilemap->cellBounds();
  for (int x = cells.position.x; x < cells.position.x + cells.size.x; ++x)
    for (int y = cells.position.y; y < cells.position.y + cells.size.y; ++y) {
      engine::Vector2 corners[4];
      tilemap->layoutGrid()->layout().CellCorners({x, y, 0}, corners);
      for (const Vector2& p : corners) {
        EXPECT_LE(std::abs(p.x - at.x), halfWidth + 1e-4f);
        EXPECT_LE(std::abs(p.y - at.y), halfHeight + 1e-4f);
      }
    }
  // In a 16:9 view the width of 5 needs a half height of about 1.41, well under this limit; a
  // camera still framed for the larger dungeon would exceed it.
  EXPECT_LT(halfHeight, diamond.height) << "framed to fit, not lost in the middle";
  EXPECT_EQ(CountLights("Torch Light"), 4) << "a map that asks for no light gets torches of its own";
  ASSERT_EQ(LightingTilemapCollider2D::GetList().size(), 1u);
  EXPECT_EQ(LightingTilemapCollider2D::GetList()[0]->mapType, LightingTilemapCollider2D::MapType::TilemapIsometric);
}

TEST_F(ShowcaseTest, WithWatchTheMapIsReadAgainAndABrokenOneLeavesTheLastGood) {
  const auto file = WriteIsometricMap(6);
  SetShowcaseMap(file);
  // Installed before the scene loads, so the map is watched from its first reading.
  LiveReload::Install();
  Load();
  // Writes to the path already in use; nothing tells the scene, which must notice the change by
  // itself.
  WriteIsometricMap(10);
  RunFrames(100);  // two seconds
  ASSERT_TRUE(Map()->map());
  EXPECT_EQ(Map()->map()->width, 10);
  // Four and not eight: the reload removes the lights of the first map before it adds new ones.
  EXPECT_EQ(CountLights("Torch Light"), 4) << "the old map's lights went with it";

  engine::LogCapture log;
  // The tag is never closed, so the file cannot be parsed, much like one caught half written.
  WriteFile(file, "<map orientation=\"isometric\"");
  RunFrames(100);
  EXPECT_EQ(Map()->map()->width, 10);
  // Exactly one message in the two seconds: the same broken file is not reported again and again.
  EXPECT_EQ(log.CountContaining("the last good map stays"), 1);
  EXPECT_EQ(LightingTilemapCollider2D::GetList().size(), 1u);
}

// The shipped crypt: every light of it is an object of its map, and a map whose objects ask for
// lights gets no torches of its own.
TEST_F(ShowcaseTest, TheCryptIsLitByItsMapsObjects) {
  SetShowcaseMap(std::filesystem::path(SHADEBALL_ASSETS_DIR) / "Maps/crypt.tmj");
  engine::LogCapture log;
  Load();
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
  for (const char* name : {"Crypt Lantern", "Ghost Light", "Altar Glow", "Doorway Candle"})
    EXPECT_EQ(CountLights(name), 1) << name;
  EXPECT_EQ(CountLights("Torch Light"), 0);
  EXPECT_EQ(CountLights("Wandering Light"), 1);
  EXPECT_NE(GameObject::Find("Crypt Lantern")->GetComponent<LightFlicker>(), nullptr);
  GameObject* pool = GameObject::Find("Glowing Pool");
  ASSERT_NE(pool, nullptr);
  EXPECT_NE(pool->GetComponent<LightingSpriteRenderer2D>(), nullptr);
  const auto showcase = Lighting2DSettingsProfile::Load(ShowcaseLook::profilePath);
  EXPECT_EQ(Lighting2D::commonSettings.darknessColor, showcase->commonSettings.darknessColor);
}

// The map's "lightingProfile" names a profile of the Profiles folder; a name it does not hold,
// or one reaching out of it, is one warning and the showcase's own profile stays.
TEST_F(ShowcaseTest, TheMapNamesTheLightingProfile) {
  const auto sun = Lighting2DSettingsProfile::Load("Profiles/Lighting Sun");
  const auto showcase = Lighting2DSettingsProfile::Load(ShowcaseLook::profilePath);
  ASSERT_TRUE(sun && showcase);
  ASSERT_NE(sun->commonSettings.darknessColor, showcase->commonSettings.darknessColor);
  struct Case {
    const char* name;
    const Lighting2DSettingsProfile* expected;
    int warnings;
  };
  for (const Case& c : {Case{"Lighting Sun", sun.get(), 0}, Case{"No Such Profile", showcase.get(), 1},
                        Case{"../Profiles/Lighting Sun", showcase.get(), 1}}) {
    SCOPED_TRACE(c.name);
    SetShowcaseMap(WriteIsometricMap(4, "<properties><property name=\"lightingProfile\" value=\"" +
                                            std::string(c.name) + "\"/></properties>"));
    engine::LogCapture log;
    Load();
    EXPECT_EQ(Lighting2D::commonSettings.darknessColor, c.expected->commonSettings.darknessColor);
    EXPECT_EQ(log.Count(engine::LogType::Warning), c.warnings);
    if (c.warnings) {
      EXPECT_EQ(log.CountContaining("lightingProfile '" + std::string(c.name) + "' names no profile"), 1);
    }
    engine::SceneManager::LoadScene("Menu");
    RunFrames(1);
  }
}

// A polygon so thin that Box2D would weld it to a line (and abort) comes in with a reload: it is
// a warning naming the object, and the map plays on.
TEST_F(ShowcaseTest, AReloadedMapWithASliverPolygonPlaysOn) {
  const auto file = WriteIsometricMap(6);
  SetShowcaseMap(file);
  LiveReload::Install();
  Load();
  engine::LogCapture log;
  WriteIsometricMap(7, "", "<objectgroup id=\"2\"><object id=\"1\" name=\"Sliver\" x=\"8\" y=\"8\">"
                           "<polygon points=\"0,0 0.1,0 0,640\"/></object></objectgroup>\n");
  RunFrames(100);
  ASSERT_TRUE(Map()->map());
  EXPECT_EQ(Map()->map()->width, 7);
  EXPECT_EQ(log.CountContaining("of 'Sliver' are degenerate"), 1);
}

}  // namespace
