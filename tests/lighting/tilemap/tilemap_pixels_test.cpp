// Tile-map shadows drawn for real into a light buffer on the headless context.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/render_texture.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tile.h"
#include "engine/tilemap/tilemap.h"
#include "lighting/source/light_fixture.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"
#include "tilemap_fixture.h"

namespace {

using engine::GameObject;
using light_test::LightTest;

class TilemapPixels : public LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    Lighting2D::lightingSourceSettings.fixedLightTextureSize = LightingSourceTextureSize::px128;
    MainCamera();
  }

  // A map of unit tiles (or cells of `cell` units) at `position`, lit on layer 1.
  static engine::Tilemap* Tiles(engine::Vector3 position, float cell = 1) {
    GameObject* object = GameObject::Create("Tiles");
    object->transform()->SetPosition(position);
    object->AddComponent<engine::Grid>()->SetCellSize({cell, cell, 0});
    return object->AddComponent<engine::Tilemap>();
  }

  // The light's buffer after its redraw, as grey levels at world points.
  struct Levels {
    std::vector<int> levels;
    engine::Vector2 light;
    float size;
    int At(float x, float y) const {
      const int i = static_cast<int>((x - light.x + size) / (2 * size) * 128);
      const int j = static_cast<int>((y - light.y + size) / (2 * size) * 128);
      return levels[j * 128 + i];
    }
  };
  Levels Buffer(engine::Vector3 at, float size) {
    LightingSource2D* light = Light(at, size);
    RunFrames(2);
    Levels out{{}, {at.x, at.y}, size};
    if (light->buffer && light->buffer->renderTexture)
      for (const engine::Color& c : light->buffer->renderTexture->ReadColors())
        out.levels.push_back(static_cast<int>(std::lround(c.r * 255)));
    return out;
  }
};

// A wall of tiles in column 2 (x from 2 to 3), the light at the origin.
TEST_F(TilemapPixels, ALightBesideAWallIsDarkBehindItAndLitInFront) {
  engine::Tilemap* tilemap = Tiles({0, 0, 0});
  auto tile = std::make_shared<engine::Tile>(tilemap_test::TileSprite());
  for (int y = -4; y < 4; ++y) tilemap->SetTile({2, y, 0}, tile);
  tilemap->gameObject()->AddComponent<LightingTilemapCollider2D>()->maskType = LightingTilemapCollider2D::MaskType::None;
  const Levels buffer = Buffer({0, 0, 0}, 6);
  ASSERT_EQ(buffer.levels.size(), 128u * 128u);
  EXPECT_GT(buffer.At(1, 0), 200) << "in front of the wall";
  EXPECT_GT(buffer.At(-2, 0), 150) << "on the other side of the light";
  for (float y : {-1.5f, 0.0f, 1.5f}) {
    EXPECT_LT(buffer.At(4, y), 20) << "behind the wall at y " << y;
    EXPECT_LT(buffer.At(5.5f, y), 20) << "behind the wall at y " << y;
  }
}

// Cells of 2 units on a map moved to x = 10: cell (0, 0) is drawn from x 10 to 12, and its
// shadow starts there, not where the map's position counted in cells would put it.
TEST_F(TilemapPixels, AMapWithLargeCellsAwayFromTheOriginCastsUnderItsDrawnTiles) {
  engine::Tilemap* tilemap = Tiles({10, 0, 0}, 2);
  tilemap->SetTile({0, 0, 0}, std::make_shared<engine::Tile>(tilemap_test::TileSprite()));
  tilemap->gameObject()->AddComponent<LightingTilemapCollider2D>()->maskType = LightingTilemapCollider2D::MaskType::None;
  const engine::Vector3 centre = tilemap->GetCellCenterWorld({0, 0, 0});
  ASSERT_FLOAT_EQ(centre.x, 11);
  ASSERT_FLOAT_EQ(centre.y, 1);
  const Levels buffer = Buffer({6, 1, 0}, 12);
  ASSERT_EQ(buffer.levels.size(), 128u * 128u);
  EXPECT_GT(buffer.At(9.5f, 1), 150) << "in front of the tile";
  EXPECT_LT(buffer.At(11, 1), 20) << "under the tile";
  EXPECT_LT(buffer.At(13, 1), 20) << "right behind it";
  EXPECT_GT(buffer.At(11, 3.5f), 100) << "beside its shadow";
}

}  // namespace
