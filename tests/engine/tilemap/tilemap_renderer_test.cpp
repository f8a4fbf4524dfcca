// Pixel tests of the tile-map renderer on the headless context (one world unit per pixel).
#include "engine/tilemap/tilemap_renderer.h"

#include <epoxy/gl.h>

#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tilemap.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

class TilemapPixelsTest : public HeadlessTest {
 protected:
  // A tile showing a solid w × h sprite at one pixel per unit, pivot at `pivot`.
  static std::shared_ptr<Tile> SolidTile(int w, int h, Color c, Vector2 pivot = {0.5f, 0.5f}) {
    return std::make_shared<Tile>(Sprite::Create(SolidTexture(w, h, c), {0, 0, float(w), float(h)}, pivot, 1));
  }
  static Tilemap* MakeMap(Vector3 cellSize, Vector3 gap, GridLayout layout) {
    auto* grid = GameObject::Create("Grid")->AddComponent<Grid>();
    grid->SetCellSize(cellSize);
    grid->SetCellGap(gap);
    grid->SetCellLayout(layout);
    auto* go = GameObject::Create("Map");
    go->transform()->SetParent(grid->transform());
    go->AddComponent<TilemapRenderer>();
    return go->AddComponent<Tilemap>();
  }
};

// Cells of 4 with a gap of 1, the map moved to (10, 8) and scaled by 2: cell (x, y) covers
// world [10 + 10x, 18 + 10x) × [8 + 10y, 16 + 10y), its 4 × 4 sprite centred on it.
TEST_F(TilemapPixelsTest, RectangleMapMovedAndScaledPutsEachTileOnItsCell) {
  PixelCamera(Color::black());
  Tilemap* map = MakeMap({4, 4, 0}, {1, 1, 0}, GridLayout::Rectangle);
  map->transform()->SetPosition({10, 8, 0});
  map->transform()->SetLocalScale({2, 2, 1});
  map->SetTile({0, 0, 0}, SolidTile(4, 4, {1, 0, 0}));
  map->SetTile({1, 0, 0}, SolidTile(4, 4, {0, 1, 0}));
  map->SetTile({0, 1, 0}, SolidTile(4, 4, {0, 0, 1}));
  map->SetTile({2, 1, 0}, SolidTile(4, 4, {1, 1, 1}));
  map->SetTileFlags({2, 1, 0}, TileFlip::FlipX);  // a symmetric sprite stays on its cell
  auto image = Frame();
  struct Probe {
    int x, y;
    Color32 want;
  };
  const Probe probes[] = {
      {10, 8, Rgb(255, 0, 0)},   {17, 15, Rgb(255, 0, 0)}, {18, 10, Rgb(0, 0, 0)},  // the gap
      {20, 8, Rgb(0, 255, 0)},   {27, 15, Rgb(0, 255, 0)}, {28, 12, Rgb(0, 0, 0)},
      {10, 18, Rgb(0, 0, 255)},  {17, 25, Rgb(0, 0, 255)}, {12, 16, Rgb(0, 0, 0)},
      {30, 18, Rgb(255, 255, 255)}, {37, 25, Rgb(255, 255, 255)}, {9, 8, Rgb(0, 0, 0)},
      {22, 20, Rgb(0, 0, 0)},  // the empty cell (1, 1)
  };
  for (const Probe& p : probes) EXPECT_TRUE(Near(image->GetPixel32(p.x, p.y), p.want)) << p.x << "," << p.y;
}

// Map colour, tile colour and the tile anchor: a white tile tinted to grey-red, its pivot on
// the anchor (0, 0), the cell's corner.
TEST_F(TilemapPixelsTest, ColoursMultiplyAndTheAnchorPlacesThePivot) {
  PixelCamera(Color::black());
  Tilemap* map = MakeMap({4, 4, 0}, {}, GridLayout::Rectangle);
  map->transform()->SetPosition({20, 20, 0});
  auto tile = SolidTile(4, 4, {1, 1, 1});
  tile->color = Color{1, 0.5f, 0.5f, 1};
  map->SetColor(Color{1, 1, 0, 1});
  map->SetTileAnchor({0, 0, 0});
  map->SetTile({0, 0, 0}, tile);
  auto image = Frame();
  EXPECT_TRUE(Near(image->GetPixel32(18, 18), Rgb(255, 128, 0)));  // centred on the cell's corner
  EXPECT_TRUE(Near(image->GetPixel32(21, 21), Rgb(255, 128, 0)));
  EXPECT_TRUE(Near(image->GetPixel32(22, 22), Rgb(0, 0, 0)));
}

// A 4 × 2 sprite, left half red and right half green, centred on a 4 × 4 cell at (20, 20).
TEST_F(TilemapPixelsTest, CellFlagsMirrorAndTransposeTheSprite) {
  struct Case {
    std::uint8_t flags;
    int x, y;
    Color32 want;
  };
  const Case cases[] = {
      {TileFlip::None, 18, 20, Rgb(255, 0, 0)},      {TileFlip::None, 21, 19, Rgb(0, 255, 0)},
      {TileFlip::FlipX, 18, 20, Rgb(0, 255, 0)},     {TileFlip::FlipX, 21, 19, Rgb(255, 0, 0)},
      {TileFlip::Transpose, 20, 18, Rgb(255, 0, 0)}, {TileFlip::Transpose, 20, 21, Rgb(0, 255, 0)},
      {TileFlip::Transpose, 18, 20, Rgb(0, 0, 0)},   // now 2 wide
      {TileFlip::Transpose | TileFlip::FlipY, 20, 18, Rgb(0, 255, 0)},
  };
  auto texture = std::make_shared<Texture2D>(4, 2);
  texture->filterMode = FilterMode::Point;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, x < 2 ? Color(1, 0, 0) : Color(0, 1, 0));
  texture->Apply();
  auto tile = std::make_shared<Tile>(Sprite::Create(texture, {0, 0, 4, 2}, {0.5f, 0.5f}, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << int(c.flags) << " pixel " << c.x << "," << c.y);
    World::Clear();
    PixelCamera(Color::black());
    Tilemap* map = MakeMap({4, 4, 0}, {}, GridLayout::Rectangle);
    map->transform()->SetPosition({18, 18, 0});
    map->SetTile({0, 0, 0}, tile);
    map->SetTileFlags({0, 0, 0}, c.flags);
    EXPECT_TRUE(Near(Frame()->GetPixel32(c.x, c.y), c.want));
  }
}

// Sorting layer and order place the map among sprites as they place a SpriteRenderer.
TEST_F(TilemapPixelsTest, SortingOrderPlacesTheMapAmongSprites) {
  for (int order : {-1, 1}) {
    SCOPED_TRACE(order);
    World::Clear();
    PixelCamera(Color::black());
    PlaceSprite(SolidTexture(8, 8, {0, 0, 1}), {10, 10, 0});
    Tilemap* map = MakeMap({8, 8, 0}, {}, GridLayout::Rectangle);
    map->transform()->SetPosition({10, 10, 0});
    map->GetComponent<TilemapRenderer>()->sortingOrder = order;
    map->SetTile({0, 0, 0}, SolidTile(8, 8, {1, 0, 0}));
    EXPECT_TRUE(Near(Frame()->GetPixel32(14, 14), order > 0 ? Rgb(255, 0, 0) : Rgb(0, 0, 255)));
  }
}

// Isometric cells 8 × 4 with 8 × 8 sprites: the sprites of cells (0, 0) and (1, 1) overlap; the
// nearer cell (0, 0) is drawn last and covers the farther one where they overlap.
TEST_F(TilemapPixelsTest, IsometricMapDrawsBackToFront) {
  PixelCamera(Color::black());
  Tilemap* map = MakeMap({8, 4, 0}, {}, GridLayout::Isometric);
  map->transform()->SetPosition({32, 16, 0});
  // Set the near tile first, so that submission order alone would put it behind.
  map->SetTile({0, 0, 0}, SolidTile(8, 8, {1, 0, 0}));
  map->SetTile({1, 1, 0}, SolidTile(8, 8, {0, 1, 0}));
  map->SetTile({1, 0, 0}, SolidTile(8, 8, {0, 0, 1}));
  auto image = Frame();
  // Cell (0, 0): centre (32, 18), sprite [28, 36) × [14, 22). Cell (1, 1): centre (32, 22),
  // sprite [28, 36) × [18, 26). Cell (1, 0): centre (36, 20), sprite [32, 40) × [16, 24).
  EXPECT_TRUE(Near(image->GetPixel32(29, 15), Rgb(255, 0, 0)));
  EXPECT_TRUE(Near(image->GetPixel32(29, 20), Rgb(255, 0, 0)));  // near covers far
  EXPECT_TRUE(Near(image->GetPixel32(29, 24), Rgb(0, 255, 0)));
  EXPECT_TRUE(Near(image->GetPixel32(34, 17), Rgb(255, 0, 0)));  // (0, 0) is nearer than (1, 0)
  EXPECT_TRUE(Near(image->GetPixel32(34, 23), Rgb(0, 0, 255)));  // (1, 0) is nearer than (1, 1)
  EXPECT_TRUE(Near(image->GetPixel32(38, 20), Rgb(0, 0, 255)));
}

// A map far larger than the view, rotated and scaled, under a moved camera: culling must keep
// every tile that reaches into the view, up to the screen's edges and corners.
TEST_F(TilemapPixelsTest, CullingKeepsEveryTileTheViewReaches) {
  for (GridLayout layout : {GridLayout::Rectangle, GridLayout::Isometric}) {
    SCOPED_TRACE(static_cast<int>(layout));
    World::Clear();
    Camera* camera = PixelCamera(Color::black());
    camera->transform()->SetPosition({500, -300, -10});
    Tilemap* map = MakeMap({2, 2, 0}, {}, layout);
    map->transform()->SetPosition({300, -500, 0});
    map->transform()->SetLocalScale({1.5f, 1.5f, 1});
    map->transform()->SetRotation(Quaternion::Euler({0, 0, 30}));
    // Sprites a little larger than a cell, shown three cells up and right of their cell.
    auto tile = SolidTile(3, 3, {1, 1, 1}, {0, 0});
    map->SetTileAnchor({3, 3, 0});
    std::vector<std::shared_ptr<TileBase>> block(400 * 400, tile);
    ASSERT_TRUE(map->SetTilesBlock({{-100, -100, 0}, {400, 400, 1}}, block));
    auto image = Frame();
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}, {32, 24}})
      EXPECT_TRUE(Near(image->GetPixel32(x, y), Rgb(255, 255, 255))) << x << "," << y;
  }
}

// A red floor cell (8 × 8 at (20, 20)) under a layer on the same grid, drawn after it: the cell
// is left out (its fragments not drawn) only when the tile over it replaces every pixel it
// would leave. Each case changes one thing of the cover; a floor left out wrongly shows as a
// pixel without its red.
TEST_F(TilemapPixelsTest, FloorCellsUnderOpaqueTilesOfALaterLayerAreLeftOut) {
  struct Case {
    const char* name;
    bool leftOut;
    Color32 corner, centre;  // pixels (20, 20), the cell's corner texel, and (24, 24)
  };
  const Color32 red = Rgb(255, 0, 0), green = Rgb(0, 255, 0), half = Rgb(128, 128, 0);
  const Case cases[] = {
      {"opaque", true, green, green},
      {"a transparent texel", false, red, green},
      {"half-transparent cell colour", false, half, half},
      {"half-transparent layer", false, half, half},
      {"smaller sprite", false, red, green},
      {"sorted below", false, red, red},
      {"disabled", false, red, red},
      {"moved", false, red, green},
      {"bilinear texture", false, green, green},
      {"another material", false, green, green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    World::Clear();
    PixelCamera(Color::black());
    auto* grid = GameObject::Create("Grid")->AddComponent<Grid>();
    grid->SetCellSize({8, 8, 0});
    auto layer = [&](const char* layerName, int order) {
      auto* go = GameObject::Create(layerName);
      go->transform()->SetParent(grid->transform(), false);
      go->transform()->SetLocalPosition({20, 20, 0});
      go->AddComponent<TilemapRenderer>()->sortingOrder = order;
      return go->AddComponent<Tilemap>();
    };
    Tilemap* floor = layer("Floor", 0);
    Tilemap* walls = layer("Walls", name == "sorted below" ? -1 : 1);
    auto* wallRenderer = walls->GetComponent<TilemapRenderer>();
    floor->GetComponent<TilemapRenderer>()->coveredBy.emplace_back(wallRenderer);
    floor->SetTile({0, 0, 0}, SolidTile(8, 8, {1, 0, 0}));
    const int side = name == "smaller sprite" ? 6 : 8;
    auto picture = SolidTexture(side, side, {0, 1, 0});
    if (name == "a transparent texel") {
      picture->SetPixel(0, 0, Color(0, 1, 0, 0));
      picture->Apply();
    }
    if (name == "bilinear texture") picture->filterMode = FilterMode::Bilinear;
    auto wall = std::make_shared<Tile>(Sprite::Create(picture, {0, 0, float(side), float(side)}, {0.5f, 0.5f}, 1));
    if (name == "half-transparent cell colour") wall->color = Color{0, 1, 0, 0.5f};
    if (name == "half-transparent layer") walls->SetColor({1, 1, 1, 0.5f});
    walls->SetTile({0, 0, 0}, wall);
    if (name == "disabled") wallRenderer->SetEnabled(false);
    if (name == "moved") walls->transform()->SetLocalPosition({21, 20, 0});
    if (name == "another material")
      wallRenderer->sharedMaterial = std::make_shared<Material>(*SpriteRenderer::DefaultMaterial());

    GLuint query = 0, fragments = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    auto image = Frame();
    glEndQuery(GL_SAMPLES_PASSED);
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &fragments);
    glDeleteQueries(1, &query);
    const GLuint wallFragments = name == "disabled" ? 0 : side * side;
    EXPECT_EQ(fragments, wallFragments + (c.leftOut ? 0 : 64));
    EXPECT_TRUE(Near(image->GetPixel32(20, 20), c.corner, 3));
    EXPECT_TRUE(Near(image->GetPixel32(24, 24), c.centre, 3));
  }
}

// A map whose every drawn cell is opaque is drawn without blending, to the same pixels: the
// default material's colour still tints it. One cell that is not opaque (a transparent texel,
// a translucent cell or layer colour) keeps the blend, and the grey background shows through.
TEST_F(TilemapPixelsTest, OpaqueMapsDrawTheirPixelsWithoutBlending) {
  struct Case {
    const char* name;
    Color32 atTexel;  // pixel (20, 20): the corner texel of cell (0, 0)
  };
  const Color32 grey = Rgb(128, 128, 128);
  const Case cases[] = {
      {"opaque", Rgb(128, 0, 0)},
      {"a transparent texel", grey},
      {"half-transparent cell colour", Rgb(128, 64, 64)},
      {"half-transparent layer", Rgb(128, 64, 64)},
  };
  const std::shared_ptr<Material>& sprites = SpriteRenderer::DefaultMaterial();
  const Color defaultColor = sprites->color();
  sprites->SetColor(Color{0.5f, 1, 1, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    World::Clear();
    PixelCamera(Color(0.5f, 0.5f, 0.5f));
    Tilemap* map = MakeMap({8, 8, 0}, {}, GridLayout::Rectangle);
    map->transform()->SetPosition({20, 20, 0});
    auto picture = SolidTexture(8, 8, {1, 0, 0});
    if (name == "a transparent texel") {
      picture->SetPixel(0, 0, Color(1, 0, 0, 0));
      picture->Apply();
    }
    auto tile = std::make_shared<Tile>(Sprite::Create(picture, {0, 0, 8, 8}, {0.5f, 0.5f}, 1));
    if (name == "half-transparent cell colour") tile->color = Color{1, 1, 1, 0.5f};
    if (name == "half-transparent layer") map->SetColor({1, 1, 1, 0.5f});
    map->SetTile({1, 0, 0}, SolidTile(8, 8, {0, 0, 1}));  // an opaque neighbour
    map->SetTile({0, 0, 0}, tile);
    auto image = Frame();
    EXPECT_TRUE(Near(image->GetPixel32(20, 20), c.atTexel, 3));
    EXPECT_TRUE(Near(image->GetPixel32(30, 24), name.find("layer") != std::string::npos ? Rgb(64, 64, 191) : Rgb(0, 0, 255), 3));
  }
  sprites->SetColor(defaultColor);
}

}  // namespace
}  // namespace render_test
