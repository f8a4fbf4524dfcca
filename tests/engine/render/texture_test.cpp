// Texture pixels, PNG files, sprite resources with their side-car settings, and bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <stb_image.h>

#include <filesystem>
#include <fstream>

#include "engine/core/debug.h"
#include "engine/core/resources.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

TEST(Texture2D, PixelsReadBackWithTheWrapMode) {
  Texture2D t(3, 2);
  EXPECT_EQ(t.GetPixel32(1, 1), (Color32{0, 0, 0, 0}));
  t.SetPixel(0, 0, {1, 0, 0, 1});
  t.SetPixel(2, 1, {0, 0, 1, 1});
  t.SetPixel(5, 5, {1, 1, 1, 1});  // outside: ignored
  struct Case {
    TextureWrapMode wrap;
    int x, y;
    Color32 want;
  };
  // On this 3 by 2 texture, clamping takes (-4, -1) to (0, 0) and (9, 9) to (2, 1). Repeating
  // takes (3, 2) to (0, 0), and (-1, -1) must wrap to (2, 1), which a bare C++ % would not give
  // because it keeps the negative sign.
  const Case cases[] = {
      {TextureWrapMode::Clamp, -4, -1, {255, 0, 0, 255}},
      {TextureWrapMode::Clamp, 9, 9, {0, 0, 255, 255}},
      {TextureWrapMode::Repeat, 3, 2, {255, 0, 0, 255}},
      {TextureWrapMode::Repeat, -1, -1, {0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    t.wrapMode = c.wrap;
    EXPECT_EQ(t.GetPixel32(c.x, c.y), c.want) << c.x << "," << c.y;
  }
  auto all = t.GetPixels();
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0], Color(1, 0, 0, 1));  // rows from the bottom up
  EXPECT_EQ(all[5], Color(0, 0, 1, 1));
  LogCapture log;
  // Four colours for six pixels: the whole call is turned down with one error, and the red pixel
  // set earlier is still there afterwards.
  t.SetPixels(std::vector<Color>(4));  // wrong count: refused
  EXPECT_EQ(log.Count(LogType::Error), 1);
  EXPECT_EQ(t.GetPixel(0, 0), Color(1, 0, 0, 1));
}

TEST(Texture2D, PngRoundTripKeepsPixelsAndPutsTheBottomRowLastInTheFile) {
  Texture2D t(2, 2);
  t.SetPixel(0, 0, {1, 0, 0, 1});  // bottom left
  t.SetPixel(1, 1, {0, 1, 0, 0.5f});
  auto png = t.EncodeToPNG();
  int w = 0, h = 0, n = 0;
  stbi_uc* decoded = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  ASSERT_NE(decoded, nullptr);
  // The index is (row * width + column) * 4 + channel, so this is the red byte of the lower left
  // pixel in the file, and the next check is the green byte of the upper right one.
  EXPECT_EQ(decoded[(1 * 2 + 0) * 4 + 0], 255);  // file row 1 is our row 0
  EXPECT_EQ(decoded[(0 * 2 + 1) * 4 + 1], 255);
  stbi_image_free(decoded);

  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(png));
  // Compared as bytes, since the alpha of 0.5 has already been rounded to 8 bits on both sides.
  EXPECT_EQ(back.GetPixels32(), t.GetPixels32());
  LogCapture log;
  // These four bytes are no picture. The failed load must leave the texture as the previous load
  // made it, 2 wide rather than the 1 it was constructed with.
  EXPECT_FALSE(back.LoadImage({1, 2, 3, 4}));
  EXPECT_EQ(log.Count(LogType::Error), 1);
  EXPECT_EQ(back.width(), 2);
}

TEST(Texture2D, AbsurdSizesAreClampedWithAWarning) {
  LogCapture log;
  // Each dimension is clamped and warned about separately, hence two warnings for one texture.
  Texture2D t(-3, 1 << 30);
  EXPECT_EQ(t.width(), 1);
  EXPECT_EQ(t.height(), Texture::kMaxSize);
  EXPECT_EQ(log.Count(LogType::Warning), 2);
}

// Gives each test its own resource root holding one 8 by 4 picture, Sprites/ball.png. A test that
// wants settings writes the side-car before its first load.
class SpriteResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test runs going on at the same time out of each
    // other's folders.
    root_ = fs::temp_directory_path() / ("sprites-" + std::to_string(::getpid()) +
                                         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "Sprites");
    Resources::SetRoot(root_);
    Texture2D t(8, 4);
    t.SetPixel(0, 0, {1, 0, 0, 1});
    ASSERT_TRUE(t.SavePNG((root_ / "Sprites/ball.png").string()));
  }
  void TearDown() override {
    // The root outlives the fixture, so it is pointed back at the real assets before the folder it
    // names is deleted.
    Resources::SetRoot(SHADEBALL_ASSETS_DIR);
    fs::remove_all(root_);
  }
  // The temporary stream closes at the end of the statement, so the JSON is complete on disk
  // before a load reads it.
  void SideCar(const std::string& json) { std::ofstream(root_ / "Sprites/ball.json") << json; }
  fs::path root_;
};

TEST_F(SpriteResources, DefaultsWithoutASideCar) {
  auto s = Resources::Load<Sprite>("Sprites/ball");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->rect(), (Rect{0, 0, 8, 4}));
  // The pivot is reported in pixels from the rect's corner: the middle of 8 by 4 is (4, 2).
  EXPECT_EQ(s->pivot(), (Vector2{4, 2}));
  EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 100);
  EXPECT_EQ(s->texture()->filterMode, FilterMode::Bilinear);
  EXPECT_EQ(s->texture()->wrapMode, TextureWrapMode::Clamp);
  EXPECT_EQ(s->texture()->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Resources::Load<Sprite>("Sprites/ball"), s);  // the same while it lives
}

TEST_F(SpriteResources, SideCarSetsRectPivotScaleAndSampling) {
  SideCar(R"({"pixelsPerUnit": 4, "pivot": [0, 1], "rect": [2, 0, 4, 2], "filter": "point", "wrap": "repeat"})");
  auto s = Resources::Load<Sprite>("Sprites/ball");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->rect(), (Rect{2, 0, 4, 2}));
  // The side-car gives the pivot as a fraction of the rect, so [0, 1] of 4 by 2 pixels is (0, 2),
  // the top left corner. At 4 pixels per unit the sprite is 1 by 0.5 units and hangs below that
  // pivot, from y -0.5 to 0.
  EXPECT_EQ(s->pivot(), (Vector2{0, 2}));
  EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 4);
  EXPECT_EQ(s->bounds().min(), (Vector3{0, -0.5f, 0}));
  EXPECT_EQ(s->bounds().max(), (Vector3{1, 0, 0}));
  EXPECT_EQ(s->texture()->filterMode, FilterMode::Point);
  EXPECT_EQ(s->texture()->wrapMode, TextureWrapMode::Repeat);
}

TEST_F(SpriteResources, BadSideCarValuesWarnAndFallBackToDefaults) {
  // Four bad values, one warning each: a negative scale, a pivot that is not a pair, a rect of
  // zero width and an unknown filter. None of them stops the sprite from loading.
  SideCar(R"({"pixelsPerUnit": -2, "pivot": "middle", "rect": [0, 0, 0, 5], "filter": "cubic"})");
  LogCapture log;
  auto s = Resources::Load<Sprite>("Sprites/ball");
  ASSERT_TRUE(s);
  EXPECT_EQ(log.Count(LogType::Warning), 4);
  EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 100);
  EXPECT_EQ(s->pivot(), (Vector2{4, 2}));
  EXPECT_EQ(s->rect(), (Rect{0, 0, 8, 4}));
}

TEST_F(SpriteResources, MissingPictureOrCorruptFileIsOneErrorAndNone) {
  struct Case {
    const char* path;
    const char* content;  // written as the PNG when set
  };
  const Case cases[] = {{"Sprites/nothing", nullptr}, {"../outside", nullptr}, {"Sprites/corrupt", "not a png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.content) std::ofstream(root_ / (std::string(c.path) + ".png")) << c.content;
    // Made anew for each case, so the counts cover just the two loads below, each of which has to
    // report its own failure.
    LogCapture log;
    EXPECT_EQ(Resources::Load<Sprite>(c.path), nullptr);
    EXPECT_EQ(Resources::Load<Texture2D>(c.path), nullptr);
    EXPECT_GE(log.Count(LogType::Error), 2);
    EXPECT_EQ(log.Count(LogType::Warning), 0);
  }
}

TEST(Shader, FindsEveryBuiltInByNameAndNoneForAnUnknownName) {
  for (const char* name : {"Sprites/Default", "Sprites/Opaque", "Legacy Shaders/Particles/Additive",
                           "Legacy Shaders/Particles/Multiply", "Legacy Shaders/Particles/Alpha Blended",
                           "Diziva2D/Multiply HDR", "Diziva2D/SpriteWhite", "Diziva2D/SpriteBlack"}) {
    const Shader* s = Shader::Find(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->name, name);
  }
  LogCapture log;
  EXPECT_EQ(Shader::Find("Diziva2D/Nothing"), nullptr);
  EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST(Material, ColoursDefaultFromTheShaderAndCopiesAreIndependent) {
  Material m(Shader::Find("Legacy Shaders/Particles/Additive"));
  EXPECT_EQ(m.GetColor("_TintColor"), Color(0.5f, 0.5f, 0.5f, 0.5f));
  // The tint is a separate value from the main colour: this shader's half grey default does not
  // show up in color().
  EXPECT_EQ(m.color(), Color::white());
  m.SetColor("_TintColor", {1, 0, 0, 1});
  m.mainTexture = std::make_shared<Texture2D>(2, 2);
  // The copy has its own colours and its own instance id, but points to the same shader and the
  // same texture object.
  Material copy(m);
  copy.SetColor("_TintColor", {0, 1, 0, 1});
  EXPECT_EQ(m.GetColor("_TintColor"), Color(1, 0, 0, 1));
  EXPECT_EQ(copy.shader, m.shader);
  EXPECT_EQ(copy.mainTexture, m.mainTexture);
  EXPECT_NE(copy.GetInstanceID(), m.GetInstanceID());
  // A material without a shader can be constructed; it reports the lack by returning false from
  // SetPass.
  Material none(nullptr);
  EXPECT_FALSE(none.SetPass(0));
}

}  // namespace
