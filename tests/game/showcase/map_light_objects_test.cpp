// Lights and lit sprites placed as objects of a Tiled map: they light the scene as the same
// lights made in code do, read every property they name, and a property that cannot be used is
// one warning while its field keeps its default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/screen_buffer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tilemap/tiled/tiled_map_loader.h"
#include "engine/tilemap/tiled/tiled_map_object.h"
#include "engine/tilemap/tiled/tiled_tilemap_builder.h"
#include "game/gameplay/light_flicker.h"
#include "game/showcase/map_light_objects.h"
#include "lighting/source/light_fixture.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;
using engine::tiled::TiledMap;

// Owns one temporary directory for the length of a test. The constructor makes it and the
// destructor deletes it with everything in it, so a path handed out by Write or root must not be
// used once the Folder is gone.
class Folder {
 public:
  // The random number in the name keeps two test processes running at the same time from writing
  // into, or deleting, each other's directory.
  Folder() : root_(fs::temp_directory_path() / ("shadeball-map-lights-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(root_);
  }
  ~Folder() {
    // With an error_code, remove_all reports a failure there instead of throwing, which would end
    // the program if it left a destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // loader can read the file as soon as Write returns. Binary mode keeps line ends as they are
    // in the text.
    std::ofstream(root_ / name, std::ios::binary) << text;
    return root_ / name;
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// The CSV of the floor layer: 48 cells for the map's 8 × 6, each 0, which is Tiled's empty cell.
// The first zero stands outside the loop because it takes no comma before it, so the count has to
// change together with the width and height in Tmx.
std::string Zeros() {
  std::string cells = "0";
  for (int i = 1; i < 48; ++i) cells += ",0";
  return cells;
}

// 8 × 6 cells of 8 pixels (a unit each); a tile set of two tiles, the first a round glow.
std::string Tmx(const std::string& objects, const std::string& mapProperties = "") {
  // The objects text goes into the object group unchanged, so callers pass whole object elements.
  // The tile set starts at gid 1 and has two tiles, which makes gid 1 the left half of glow.png
  // and gid 2 the right half.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<map version=\"1.10\" orientation=\"orthogonal\" width=\"8\" height=\"6\" tilewidth=\"8\" tileheight=\"8\" "
         "infinite=\"0\">\n" +
         mapProperties +
         " <tileset firstgid=\"1\" name=\"glow\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"2\" columns=\"2\">\n"
         "  <image source=\"glow.png\" width=\"16\" height=\"8\"/>\n </tileset>\n"
         " <layer id=\"1\" name=\"floor\" width=\"8\" height=\"6\"><data encoding=\"csv\">" +
         Zeros() +
         "</data></layer>\n <objectgroup id=\"2\" name=\"lights\">\n" + objects + " </objectgroup>\n</map>\n";
}

// Each test hands map text to Build, which writes it to the temporary folder, loads it, makes the
// tile assets and turns its objects into components. Tests then read the components' fields, or
// compare what they draw through Picture.
class MapLightObjectsTest : public light_test::LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    // One fixed light texture size holds for both pictures of the comparing test, so a difference
    // between them can't come from the resolution of the light textures.
    Lighting2D::lightingSourceSettings.fixedLightTextureSize = LightingSourceTextureSize::px128;
    engine::Texture2D glow(16, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        // Distance from the middle of the pixel's own 8 × 8 tile, so both halves hold the same
        // glow. Alpha falls with the squared distance: pixel (3, 3) is half a pixel off on each
        // axis and gets 1 - 0.5 / 16 = 0.97, while corner (0, 0) would be 1 - 24.5 / 16 and is
        // held at 0.
        const float dx = (x % 8) - 3.5f, dy = y - 3.5f;
        glow.SetPixel(x, y, Color{1, 1, 1, std::max(0.0f, 1 - (dx * dx + dy * dy) / 16)});
      }
    // The maps written by Tmx name this picture, so it has to be on disk before Build. A fatal
    // failure in SetUp also keeps the test body from running.
    ASSERT_TRUE(glow.SavePNG((folder.root() / "glow.png").string()));
  }

  // The map's lights and lit sprites, made under an object at the origin.
  MapLightObjects Build(const std::string& text, const std::string& name = "m.tmx") {
    const auto loaded = engine::tiled::TiledMapLoader::Load(folder.Write(name, text), folder.root());
    // EXPECT and a plain return, since the ASSERT macros return nothing and can't stand in a
    // function with a result. A map that fails to load gives an empty MapLightObjects, and the
    // size checks in the tests then stop them.
    EXPECT_TRUE(loaded.ok()) << loaded.error;
    if (!loaded.ok()) return {};
    // The map and its assets are kept in the fixture and not in locals, so they are still there
    // while the test looks at the components built from them. The next Build replaces the map, and
    // tests that build more than once clear the world first.
    map = *loaded.map;
    std::string error;
    EXPECT_TRUE(engine::tiled::TiledTilemapBuilder::MakeAssets(map, {}, assets, error)) << error;
    return MapLightObjects::Build(GameObject::Create("Map"), map, assets);
  }

  // What the view shows over a white backdrop after a few frames: the light map itself, with a
  // box casting shadows in the middle.
  std::shared_ptr<engine::Texture2D> Picture() {
    // The camera looks at the middle of the 8 × 6 unit map. Every call adds a camera, a backdrop
    // and a box to the world, so the world has to be cleared between two pictures.
    MainCamera({4, 3, -10}, 3);
    WhiteBackdrop();
    BoxCaster({4, 2, 0}, {1, 1});
    RunFrames(3);
    return engine::ScreenBuffer::ReadPixels();
  }

  // Declared before the map and the assets, so it is destroyed after them.
  Folder folder;
  TiledMap map;
  engine::tiled::TiledTileAssets assets;
};

// Map pixels count down from the top, units up from the bottom, 8 pixels each. The lamp at (16,
// 24) stands at (16 / 8, (48 - 24) / 8) = (2, 3). The rectangle's centre (48, 16) becomes (6, 4).
// A tile object's point is its bottom left corner, so the glow covers 16 to 32 across and 32 to 48
// down, with its centre at (3, 1). The kind is given once as class and once as type, the two
// attribute names Tiled has used.
const std::string kObjects =
    "  <object id=\"1\" name=\"lamp\" class=\"light\" x=\"16\" y=\"24\">\n"
    "   <properties>\n"
    "    <property name=\"lightSize\" type=\"float\" value=\"3\"/>\n"
    "    <property name=\"color\" type=\"color\" value=\"#ff804020\"/>\n"
    "    <property name=\"lightAlpha\" type=\"float\" value=\"0.8\"/>\n"
    "   </properties>\n   <point/>\n  </object>\n"
    // A rectangle: the light stands at its centre.
    "  <object id=\"2\" type=\"light\" x=\"40\" y=\"8\" width=\"16\" height=\"16\">\n"
    "   <properties>\n"
    "    <property name=\"lightSize\" type=\"int\" value=\"2\"/>\n"
    "    <property name=\"color\" type=\"color\" value=\"#3060c0\"/>\n"
    "    <property name=\"enableCollisions\" type=\"bool\" value=\"false\"/>\n"
    "   </properties>\n  </object>\n"
    // A tile object of the glow, twice its tile's size.
    "  <object id=\"3\" class=\"litSprite\" gid=\"1\" x=\"16\" y=\"48\" width=\"16\" height=\"16\">\n"
    "   <properties>\n"
    "    <property name=\"color\" type=\"color\" value=\"#ff40a060\"/>\n"
    "    <property name=\"alpha\" type=\"float\" value=\"0.7\"/>\n"
    "   </properties>\n  </object>\n"
    // Hidden: nothing is made of it.
    "  <object id=\"4\" class=\"light\" x=\"8\" y=\"8\" visible=\"0\"><point/></object>\n";

// Draws the objects of kObjects, clears the world, builds the same three things by hand with the
// positions and colours worked out from the map text, draws again and compares the two pictures
// pixel by pixel.
TEST_F(MapLightObjectsTest, LightsFromTheMapLightTheSceneAsTheSameLightsMadeInCode) {
  engine::LogCapture log;
  const MapLightObjects made = Build(Tmx(kObjects));
  // The hidden fourth object is left out silently: it adds neither a warning nor a third light.
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
  ASSERT_EQ(made.lights.size(), 2u);
  ASSERT_EQ(made.litSprites.size(), 1u);
  const auto fromMap = Picture();

  // The map's lights have to be gone before their twins are made, or the second picture would show
  // both sets added together.
  engine::World::Clear();
  LightingSource2D* lamp = Light({2, 3, 0}, 3);
  // The bytes of #ff804020, whose first pair is alpha: 0x80 is 128, 0x40 is 64 and 0x20 is 32. The
  // second light's #3060c0 has no alpha pair and counts as opaque.
  lamp->lightColor = {128 / 255.0f, 64 / 255.0f, 32 / 255.0f, 1};
  lamp->lightAlpha = 0.8f;
  LightingSource2D* box = Light({6, 4, 0}, 2);
  box->lightColor = {48 / 255.0f, 96 / 255.0f, 192 / 255.0f, 1};
  box->enableCollisions = false;
  GameObject* go = GameObject::Create("Glow");
  go->transform()->SetPosition({3, 1, 0});
  auto* glow = go->AddComponent<LightingSpriteRenderer2D>();
  auto picture = engine::Texture2D::LoadFromFile((folder.root() / "glow.png").string());
  ASSERT_TRUE(picture);
  picture->filterMode = engine::FilterMode::Point;  // as the map's tiles are drawn
  // The first tile's 8 pixels at 8 pixels a unit make a sprite one unit wide. The map object is 16
  // pixels wide, two units, which is where the offsetScale of 2 comes from.
  glow->sprite = engine::Sprite::Create(picture, {0, 0, 8, 8}, {0.5f, 0.5f}, 8);
  glow->offsetScale = {2, 2};
  glow->color = {64 / 255.0f, 160 / 255.0f, 96 / 255.0f, 1};
  glow->alpha = 0.7f;
  const auto inCode = Picture();

  ASSERT_TRUE(fromMap && inCode);
  ASSERT_EQ(fromMap->width(), inCode->width());
  int lit = 0, differing = 0;
  for (int y = 0; y < inCode->height(); ++y)
    for (int x = 0; x < inCode->width(); ++x) {
      const Color a = fromMap->GetPixel(x, y), b = inCode->GetPixel(x, y);
      // The sum is taken before the comparison, so each pixel adds 1 when its three channels
      // together exceed 0.1 and 0 otherwise.
      lit += b.r + b.g + b.b > 0.1f;
      // A channel may be off by two steps of 8 bits (2 / 255 = 0.008) for rounding; three steps
      // (0.012) count as a difference.
      differing += std::abs(a.r - b.r) > 0.01f || std::abs(a.g - b.g) > 0.01f || std::abs(a.b - b.b) > 0.01f;
    }
  // Without this, two black pictures would match and the test would pass with no light drawn at
  // all.
  EXPECT_GT(lit, inCode->width() * inCode->height() / 4) << "the lights do light the view";
  EXPECT_EQ(differing, 0);
}

// Every property a light and a lit sprite read, in both formats: each field takes its value,
// enumerations by name or by number; the objects carry their map object's file and id.
TEST_F(MapLightObjectsTest, EveryPropertyReachesItsField) {
  // The object has no name and is turned by 90 degrees, for the checks of the fallback name and of
  // the turning direction below. Numbers, flags and colours carry a type; the enumerations given
  // by name have none, which Tiled reads as string.
  const std::string light =
      "  <object id=\"7\" class=\"light\" x=\"8\" y=\"8\" rotation=\"90\">\n   <properties>\n"
      "    <property name=\"lightColor\" type=\"color\" value=\"#ff336699\"/>\n"
      "    <property name=\"lightAlpha\" type=\"float\" value=\"0.5\"/>\n"
      "    <property name=\"lightSize\" type=\"float\" value=\"7.5\"/>\n"
      "    <property name=\"lightCoreSize\" type=\"float\" value=\"1.5\"/>\n"
      "    <property name=\"textureSize\" value=\"px256\"/>\n"
      "    <property name=\"enableCollisions\" type=\"bool\" value=\"false\"/>\n"
      "    <property name=\"rotationEnabled\" type=\"bool\" value=\"true\"/>\n"
      "    <property name=\"additive\" type=\"bool\" value=\"true\"/>\n"
      "    <property name=\"additive_alpha\" type=\"float\" value=\"0.75\"/>\n"
      "    <property name=\"whenInsideCollider\" type=\"int\" value=\"1\"/>\n"
      "    <property name=\"disableWhenInvisible\" type=\"bool\" value=\"true\"/>\n"
      "    <property name=\"spriteFlipX\" type=\"bool\" value=\"true\"/>\n"
      "    <property name=\"spriteFlipY\" type=\"bool\" value=\"true\"/>\n"
      "    <property name=\"sortingOrder\" type=\"int\" value=\"-3\"/>\n"
      "    <property name=\"sortingLayer\" value=\"Front\"/>\n"
      "    <property name=\"occlusionSize\" type=\"int\" value=\"20\"/>\n"
      "    <property name=\"lightingLayer\" value=\"Layer3\"/>\n"
      "    <property name=\"layerType\" value=\"ShadowOnly\"/>\n"
      "    <property name=\"renderingOrder\" value=\"YAxis\"/>\n"
      "    <property name=\"layerEffect\" value=\"InvisibleBellow\"/>\n"
      "    <property name=\"maskEffectDistance\" type=\"float\" value=\"2\"/>\n"
      "    <property name=\"flickerRate\" type=\"float\" value=\"12\"/>\n"
      "    <property name=\"flickerRangeMin\" type=\"float\" value=\"-0.3\"/>\n"
      "    <property name=\"flickerRangeMax\" type=\"float\" value=\"0.2\"/>\n"
      "   </properties>\n   <point/>\n  </object>\n";
  // The gid is 2147483648 + 2: the top bit is Tiled's flag for a horizontal flip and the rest is
  // tile 2. One number thus gives both the flipX and the second tile's rectangle expected below.
  const std::string sprite =
      "  <object id=\"8\" name=\"glow\" class=\"litSprite\" gid=\"2147483650\" x=\"0\" y=\"8\" width=\"8\" "
      "height=\"8\">\n   <properties>\n"
      "    <property name=\"type\" value=\"BlackMask\"/>\n"
      "    <property name=\"flipY\" type=\"bool\" value=\"true\"/>\n"
      "    <property name=\"offsetRotation\" type=\"float\" value=\"45\"/>\n"
      "    <property name=\"blurSize\" type=\"int\" value=\"4\"/>\n"
      "    <property name=\"blurIterations\" type=\"int\" value=\"2\"/>\n"
      "    <property name=\"applyBlur\" type=\"bool\" value=\"true\"/>\n"
      "    <property name=\"applyAdditive\" type=\"bool\" value=\"true\"/>\n"
      "    <property name=\"applyTransformRotation\" type=\"bool\" value=\"false\"/>\n"
      "    <property name=\"sortingOrder\" type=\"int\" value=\"5\"/>\n"
      "   </properties>\n  </object>\n";
  engine::LogCapture log;
  const MapLightObjects made = Build(Tmx(light + sprite));
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
  ASSERT_EQ(made.lights.size(), 1u);
  ASSERT_EQ(made.litSprites.size(), 1u);
  const LightingSource2D& l = *made.lights[0];
  // An object without a name is called after its kind and id; the lit sprite below has a name and
  // keeps it.
  EXPECT_EQ(l.gameObject()->name, "Light 7");
  // 0x33 is 51 and 51 / 255 = 0.2; 0x99 is 153 and gives 0.6. The division is the reason for a
  // tolerance here, while 0.5, 7.5 and 1.5 below are exact in binary and are compared as they are.
  EXPECT_NEAR(l.lightColor.r, 0.2f, 1e-6f);
  EXPECT_NEAR(l.lightColor.b, 0.6f, 1e-6f);
  EXPECT_EQ(l.lightAlpha, 0.5f);
  EXPECT_EQ(l.lightSize, 7.5f);
  EXPECT_EQ(l.lightCoreSize, 1.5f);
  EXPECT_EQ(l.textureSize, LightingSourceTextureSize::px256);
  EXPECT_FALSE(l.enableCollisions);
  // Five flags in one check: a failure here doesn't say which of them is wrong.
  EXPECT_TRUE(l.rotationEnabled && l.additive && l.disableWhenInvisible && l.spriteFlipX && l.spriteFlipY);
  EXPECT_EQ(l.additive_alpha, 0.75f);
  // Given in the map as the number 1, where textureSize above is given by name.
  EXPECT_EQ(l.whenInsideCollider, WhenInsideCollider::DrawInside);
  EXPECT_EQ(l.sortingOrder, -3);
  EXPECT_EQ(l.sortingLayer, "Front");
  EXPECT_EQ(l.occlusionSize, 20);
  // The five layer properties all go into one entry of the list. The entry is an optional, so it
  // is checked for a value before it is read.
  ASSERT_EQ(l.layerSetting.size(), 1u);
  ASSERT_TRUE(l.layerSetting[0]);
  EXPECT_EQ(l.layerSetting[0]->layerID, LightingLayer::Layer3);
  EXPECT_EQ(l.layerSetting[0]->type, LightingLayerType::ShadowOnly);
  EXPECT_EQ(l.layerSetting[0]->renderingOrder, LightingLayerOrder::YAxis);
  EXPECT_EQ(l.layerSetting[0]->effect, LightingLayerEffect::InvisibleBellow);
  EXPECT_EQ(l.layerSetting[0]->maskEffectDistance, 2);
  // Turned clockwise in the editor's view: the other way round in the engine's.
  EXPECT_NEAR(l.transform()->localEulerAngles().z, 270, 1e-3f);
  // The flicker properties are no fields of the light. A flickerRate above 0 puts a LightFlicker
  // on the same object, and the three values are read from there.
  const auto* flicker = l.gameObject()->GetComponent<LightFlicker>();
  ASSERT_NE(flicker, nullptr);
  EXPECT_EQ(flicker->flickersPerSecond, 12);
  EXPECT_EQ(flicker->flickerRangeMin, -0.3f);
  EXPECT_EQ(flicker->flickerRangeMax, 0.2f);
  const auto* marker = l.gameObject()->GetComponent<engine::tiled::TiledMapObject>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->objectId, 7);
  EXPECT_EQ(marker->mapFile, folder.root() / "m.tmx");

  const LightingSpriteRenderer2D& s = *made.litSprites[0];
  EXPECT_EQ(s.gameObject()->name, "glow");
  EXPECT_EQ(s.type, LightingSpriteRenderer2D::Type::BlackMask);
  EXPECT_TRUE(s.flipX) << "the tile object's own flip";
  EXPECT_TRUE(s.flipY);
  EXPECT_EQ(s.offsetRotation, 45);
  EXPECT_EQ(s.blurSize, 4);
  EXPECT_EQ(s.blurIterations, 2);
  EXPECT_TRUE(s.applyBlur && s.applyAdditive);
  EXPECT_FALSE(s.applyTransformRotation);
  EXPECT_EQ(s.sortingOrder, 5);
  ASSERT_TRUE(s.sprite);
  EXPECT_EQ(s.sprite->rect(), (engine::Rect{8, 0, 8, 8})) << "the second tile's picture";
  EXPECT_EQ(s.gameObject()->GetComponent<engine::tiled::TiledMapObject>()->objectId, 8);

  // The same light in a JSON map.
  engine::World::Clear();
  // The object stands at (8, 8) and its layer is shifted by (16, -8), so it ends at pixel (24, 0),
  // which is (3, 6) in units. The kind is under the key \"type\" here, and textureSize is the
  // number 3, which has to give the same px256 as the name did.
  const std::string json = R"({"type": "map", "orientation": "orthogonal", "width": 8, "height": 6, "tilewidth": 8,
    "tileheight": 8, "tilesets": [{"firstgid": 1, "name": "glow", "tilewidth": 8, "tileheight": 8, "tilecount": 2,
    "columns": 2, "image": "glow.png", "imagewidth": 16, "imageheight": 8}],
    "layers": [{"type": "objectgroup", "id": 2, "name": "lights", "offsetx": 16, "offsety": -8, "objects": [{"id": 7, "type": "light", "x": 8,
      "y": 8, "point": true, "properties": [{"name": "lightSize", "type": "float", "value": 7.5},
      {"name": "color", "type": "color", "value": "#ff336699"}, {"name": "textureSize", "type": "int", "value": 3},
      {"name": "additive", "type": "bool", "value": true}, {"name": "sortingOrder", "type": "int", "value": -3}]}]}]})";
  const MapLightObjects fromJson = Build(json, "m.tmj");
  // The same log has been open since before the first build, so this covers both maps.
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
  ASSERT_EQ(fromJson.lights.size(), 1u);
  EXPECT_EQ(fromJson.lights[0]->lightSize, 7.5f);
  EXPECT_NEAR(fromJson.lights[0]->lightColor.g, 0.4f, 1e-6f);
  EXPECT_EQ(fromJson.lights[0]->textureSize, LightingSourceTextureSize::px256);
  EXPECT_TRUE(fromJson.lights[0]->additive);
  EXPECT_EQ(fromJson.lights[0]->sortingOrder, -3);
  // Moved by its layer's offset: two cells right, one up.
  EXPECT_EQ(fromJson.lights[0]->transform()->localPosition(), (engine::Vector3{3, 6, 0}));
}

// The fields a bad property might have touched, against a new light's.
void ExpectDefaults(const LightingSource2D& l) {
  // The expected values are read from a fresh light and not written out, so a changed default
  // needs no edit here.
  const LightingSource2D d;
  EXPECT_EQ(l.lightColor, d.lightColor);
  EXPECT_EQ(l.lightAlpha, d.lightAlpha);
  EXPECT_EQ(l.lightSize, d.lightSize);
  EXPECT_EQ(l.textureSize, d.textureSize);
  EXPECT_EQ(l.enableCollisions, d.enableCollisions);
  EXPECT_EQ(l.sortingOrder, d.sortingOrder);
  EXPECT_EQ(l.occlusionSize, d.occlusionSize);
  // Guards the index on the next line. In a helper a failed ASSERT returns from the helper alone,
  // and the calling test goes on.
  ASSERT_EQ(l.layerSetting.size(), 1u);
  EXPECT_FALSE(l.layerSetting[0].has_value()) << "the one empty layer entry";
  EXPECT_EQ(l.gameObject()->GetComponent<LightFlicker>(), nullptr);
}

// Each property that cannot be used: one warning naming the file, the object and the property;
// the field keeps its default.
TEST_F(MapLightObjectsTest, EachBadPropertyIsOneWarningAndTheDefaultStays) {
  // The property is the XML of one property element, and says is a part of the warning it has to
  // cause. A null says marks a value that is accepted without a warning and still changes nothing.
  struct Case {
    const char* property;
    const char* says;
  };
  // The type is looked at before the value: \"big\" without a type is a string, so the warning
  // speaks of the type and not of a bad number. A whole number too large to be read, 99999999999,
  // is told apart from 40000, which is read and then found outside the range. Several rows sit
  // close beyond a limit, such as 181 against 180.
  const Case cases[] = {
      {"<property name=\"lightSize\" value=\"big\"/>", "'lightSize' is of type string, not a number"},
      {"<property name=\"lightSize\" type=\"float\" value=\"nan\"/>", "'nan' is not a finite number"},
      {"<property name=\"lightSize\" type=\"float\" value=\"inf\"/>", "'inf' is not a finite number"},
      {"<property name=\"lightSize\" type=\"float\" value=\"0\"/>", "'0' lies outside 0.01 to 1000"},
      {"<property name=\"lightSize\" type=\"float\" value=\"1e9\"/>", "'1e9' lies outside"},
      {"<property name=\"lightAlpha\" type=\"float\" value=\"-1\"/>", "'lightAlpha' '-1' lies outside 0 to 16"},
      {"<property name=\"lightAlpha\" type=\"float\" value=\"0.5x\"/>", "'0.5x' is not a finite number"},
      {"<property name=\"color\" type=\"color\" value=\"#12345\"/>", "'#12345' is no colour"},
      {"<property name=\"color\" type=\"color\" value=\"#gg000000\"/>", "is no colour"},
      {"<property name=\"color\" type=\"bool\" value=\"true\"/>", "'color' is of type bool, not color"},
      {"<property name=\"textureSize\" value=\"px300\"/>", "'px300' is none of px2048, px1024"},
      {"<property name=\"textureSize\" type=\"int\" value=\"5\"/>", "'5' is none of"},
      {"<property name=\"textureSize\" type=\"float\" value=\"1\"/>", "is of type float, not a string naming"},
      {"<property name=\"enableCollisions\" value=\"false\"/>", "of type string, not bool"},
      {"<property name=\"enableCollisions\" type=\"bool\" value=\"maybe\"/>", "'maybe' is neither true nor false"},
      {"<property name=\"sortingOrder\" type=\"float\" value=\"1.5\"/>", "of type float, not int"},
      {"<property name=\"sortingOrder\" type=\"int\" value=\"99999999999\"/>", "is not a whole number"},
      {"<property name=\"sortingOrder\" type=\"int\" value=\"40000\"/>", "lies outside -32768 to 32767"},
      {"<property name=\"occlusionSize\" type=\"float\" value=\"181\"/>", "lies outside 0 to 180"},
      {"<property name=\"lightingLayer\" value=\"Layer7\"/>", "'Layer7' is none of Layer1"},
      {"<property name=\"flickerRate\" type=\"float\" value=\"0\"/>", nullptr},  // no flicker, no warning
      {"<property name=\"flickerRate\" type=\"float\" value=\"-3\"/>", "'flickerRate' '-3' lies outside 0 to 120"},
      {"<property name=\"flickerRangeMax\" type=\"float\" value=\"0.3\"/>", "no flickerRate above 0"},
      {"<property name=\"glow\" type=\"float\" value=\"1\"/>", "has an unknown property 'glow'"},
      {"<property name=\"group\" type=\"class\"><properties/></property>", "has an unknown property 'group'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    // Cleared before the log is opened, so that the previous row's light is gone and the count
    // starts fresh for this row.
    engine::World::Clear();
    engine::LogCapture log;
    const MapLightObjects made =
        Build(Tmx("  <object id=\"9\" class=\"light\" x=\"8\" y=\"8\"><properties>" + std::string(c.property) +
                  "</properties><point/></object>\n"));
    // A bad property costs the light that one property, not its existence.
    ASSERT_EQ(made.lights.size(), 1u);
    ExpectDefaults(*made.lights[0]);
    // Has to come before the search below, since find must not be given a null pointer.
    if (c.says == nullptr) {
      EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
      continue;
    }
    // Fatal, because the next line reads the first logged line and needs it to exist.
    ASSERT_EQ(log.Count(engine::LogType::Warning), 1);
    const std::string& line = log.lines()[0].message;
    EXPECT_NE(line.find((folder.root() / "m.tmx").string() + ": object 9"), std::string::npos) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
  }
}

// Three single objects, each with one thing wrong, then a map with more objects than the limit
// allows.
TEST_F(MapLightObjectsTest, BadLitSpritesAndTooManyObjects) {
  struct Case {
    std::string object;
    const char* says;
    // How many sprites are still made: 0 when the object has no tile and so no picture to draw, 1
    // when a property alone is bad.
    size_t litSprites;
  };
  const Case cases[] = {
      {"<object id=\"5\" class=\"litSprite\" x=\"8\" y=\"8\" width=\"8\" height=\"8\"/>",
       "object 5 of class litSprite is no tile object", 0},
      {"<object id=\"5\" class=\"litSprite\" gid=\"1\" x=\"8\" y=\"8\" width=\"8\" height=\"8\"><properties>"
       "<property name=\"blurSize\" type=\"int\" value=\"0\"/></properties></object>",
       "'blurSize' '0' lies outside 1 to 32", 1},
      {"<object id=\"5\" class=\"litSprite\" gid=\"1\" x=\"8\" y=\"8\" width=\"8\" height=\"8\"><properties>"
       "<property name=\"type\" value=\"Glow\"/></properties></object>",
       "'Glow' is none of Particle, WhiteMask, BlackMask", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    engine::World::Clear();
    engine::LogCapture log;
    const MapLightObjects made = Build(Tmx(c.object));
    EXPECT_EQ(made.litSprites.size(), c.litSprites);
    // One warning in all and one with the expected words: together they show that it is the same
    // warning.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_EQ(log.CountContaining(c.says), 1);
    if (c.litSprites == 1) {
      // Particle is the default type. It has to stay both where the type was unknown and where
      // another property was bad.
      EXPECT_EQ(made.litSprites[0]->type, LightingSpriteRenderer2D::Type::Particle);
    }
  }

  engine::World::Clear();
  std::string many;
  // Five objects past the limit, so that one warning for the whole map can be told from one for
  // each object left out. Those within the limit are still made.
  for (int i = 1; i <= MapLightObjects::kMaxObjects + 5; ++i)
    many += "<object id=\"" + std::to_string(i) + "\" class=\"light\" x=\"8\" y=\"8\"><point/></object>";
  engine::LogCapture log;
  const MapLightObjects made = Build(Tmx(many));
  EXPECT_EQ(made.lights.size(), static_cast<size_t>(MapLightObjects::kMaxObjects));
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
  // The limit is written out in this text, so a changed kMaxObjects needs a change here too.
  EXPECT_EQ(log.CountContaining("more than 256 lights and lit sprites"), 1);
}

}  // namespace
