// Day shadows in the light map, rendered on the headless context.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render_texture.h"
#include "lighting/tilemap/lighting_tile.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"
#include "lighting/buffer/lighting_main_buffer_2d.h"
#include "lighting/source/light_fixture.h"
#include "day_lighting_fixture.h"

namespace day_test {
namespace {

// The camera sees y from -5 to 5 on 48 rows (and x over 64 columns) with the light map at
// screen resolution; the darkness is white, so what the sun shadows shows black.
class DayLightingPixels : public light_test::LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    DaySettings();
    Lighting2D::commonSettings.darknessColor = {1, 1, 1, 1};
    camera = DayCamera();
    LightingManager2D::Get();
  }
  void TearDown() override {
    DayLightingShadowShape::Clear();
    LightTest::TearDown();
  }

  // The light map's red level at a world point.
  int At(float x, float y) {
    const LightingMainBuffer2D* main = LightingMainBuffer2D::Get(camera);
    if (!main || !main->renderTexture) return -1;
    const auto& texture = *main->renderTexture;
    const int column = static_cast<int>((x + 5.0f * texture.width() / texture.height()) / 10 * texture.height());
    const int row = static_cast<int>((y + 5) / 10 * texture.height());
    if (colors.empty()) colors = main->renderTexture->ReadColors();
    return static_cast<int>(std::lround(colors[row * texture.width() + column].r * 255));
  }

  // From the second frame on the light map shows the scene.
  static constexpr int kFrames = 2;
  engine::Camera* camera = nullptr;
  std::vector<engine::Color> colors;
};

TEST_F(DayLightingPixels, TheSunAtMinus90AndHeight2ShadowsYFromMinus2_5To0_5) {
  DayCaster(OutlinedSprite());
  RunFrames(kFrames);
  for (float y : {-2.3f, -1.0f, 0.0f, 0.3f}) EXPECT_LE(At(0, y), 8) << y;
  for (float y : {-2.8f, 0.8f}) EXPECT_GE(At(0, y), 247) << y;
  for (float x : {-0.8f, 0.8f}) EXPECT_GE(At(x, -1), 247) << x;
}

TEST_F(DayLightingPixels, DarknessOneHalfLiftsTheShadowToHalfAndLeavesTheLightAlone) {
  Lighting2D::dayLightingSettings.shadowDarkness = 0.5f;
  DayCaster(OutlinedSprite());
  RunFrames(kFrames);
  EXPECT_NEAR(At(0, -1), 128, 3);
  EXPECT_GE(At(2, -1), 247);
}

TEST_F(DayLightingPixels, ADayMaskKeepsTheObjectOutOfItsOwnShadow) {
  LightingCollider2D* id = DayCaster(OutlinedSprite());
  id->generateDayMask = true;
  id->shape.maskType = MaskType::Sprite;
  RunFrames(kFrames);
  EXPECT_GE(At(0, 0), 247);   // under the sprite
  EXPECT_LE(At(0, -1.5f), 8);  // the shadow beyond it
}

// A block of tiles in one map, whose neighbours leave the sides between them to each other,
// lays the same light map as the same tiles each in a map of its own, every side filled, under
// a slanting sun with soft edges.
TEST_F(DayLightingPixels, TilesSharingSidesLayTheSameShadowAsTilesApart) {
  Lighting2D::dayLightingSettings.sunDirection = -60;
  Lighting2D::commonSettings.drawSunPenumbra = true;
  const std::pair<int, int> cells[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 2}};
  auto map = [](engine::Vector3 at, int size) {
    auto* go = engine::GameObject::Create("Map");
    go->transform()->SetPosition(at);
    auto* m = go->AddComponent<LightingTilemapCollider2D>();
    m->mapType = LightingTilemapCollider2D::MapType::TilemapRectangle;
    m->dayHeight = true;
    m->height = 1;
    m->area.position = {0, 0, 0};
    m->area.size = {size, size, 1};
    m->map = std::make_unique<LightingTilemapCollider2D::CellArray>(size, size);
    return m;
  };
  std::vector<engine::Color> together;
  for (bool oneMap : {true, false}) {
    SCOPED_TRACE(oneMap ? "one map" : "a map each");
    std::vector<engine::GameObject*> made;
    if (oneMap) {
      LightingTilemapCollider2D* m = map({-2, -1, 0}, 3);
      for (auto [x, y] : cells) m->map->Set(x, y, std::make_unique<LightingTile>());
      made.push_back(m->gameObject());
    } else {
      for (auto [x, y] : cells) {
        LightingTilemapCollider2D* m = map({-2.0f + x, -1.0f + y, 0}, 1);
        m->map->Set(0, 0, std::make_unique<LightingTile>());
        made.push_back(m->gameObject());
      }
    }
    RunFrames(kFrames);
    colors.clear();
    ASSERT_LE(At(-1.5f, -1.5f), 8);  // the block's shadow
    if (oneMap) {
      together = colors;
    } else {
      EXPECT_TRUE(colors == together);
    }
    for (engine::GameObject* go : made) engine::Object::DestroyImmediate(go);
  }
}

}  // namespace
}  // namespace day_test
