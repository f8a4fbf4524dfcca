/*
 * Checks how sprites are packed onto one shared page texture: where each copy lands, how its
 * pixels are recoloured, and what happens when the page is full or replaced. Two ways lead onto
 * the page. RequestAccess places a sprite at once, while RequestSprite hands back a copy already
 * made or queues the request for the next Update. The page, the lists of copies, the request queue
 * and the Lighting2D settings are static state, so the fixture rebuilds them around each test.
 * Settings that shape the page have to be in place before Initialize, which makes a new page and
 * retires the old one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "support/clean_world.h"

using engine::Color32;
using engine::Rect;
using engine::Sprite;
using engine::Texture2D;
using Type = SpriteAtlasRequest::Type;

namespace {

// A w × h sprite of one colour, pivot at (0.25, 0.75), 100 pixels per unit.
std::shared_ptr<Sprite> MakeSprite(int w, int h, Color32 fill = {255, 255, 255, 255}, const char* name = "box") {
  // The width is cast before the multiplication below, so the pixel count is computed in size_t
  // and not in int.
  auto texture = std::make_shared<Texture2D>(w, h);
  texture->SetPixels32(std::vector<Color32>(static_cast<std::size_t>(w) * h, fill));
  auto sprite = Sprite::Create(texture, Rect{0, 0, float(w), float(h)}, {0.25f, 0.75f}, 100);
  // The name is part of the overflow log line, which the tests match as "(box)" or "(tall)".
  sprite->name = name;
  return sprite;
}

// Looks the page up on each call, because Initialize replaces the texture. A reference kept across
// Initialize would still mean the old, destroyed page.
Texture2D& Page() { return *SpriteAtlasManager::GetAtlasPage()->texture; }

// Every test starts from the default settings with a profile of its own (the atlas reads its
// page values from the profile) and a fresh page.
class SpriteAtlasTest : public ::testing::Test {
 protected:
  // The order matters: the defaults are restored before the test's profile is assigned, and
  // Initialize comes last because it picks the page size from the settings it finds at that
  // moment.
  void SetUp() override {
    test_support::ResetWorld();
    Lighting2D::ResetToDefaults();
    Lighting2D::profile = profile;
    SpriteAtlasManager::Initialize();
  }
  // The settings go back to their defaults before Initialize, which reads them while it builds the
  // page that outlives this test.
  void TearDown() override {
    Lighting2D::ResetToDefaults();
    SpriteAtlasManager::Initialize();
    test_support::ResetWorld();
  }
  // Sets the static instance by hand, so a test can watch through the returned pointer how an
  // overflow sets disableEngine. Tests that don't call this run without a manager.
  static LightingManager2D* Manager() {
    auto* manager = engine::GameObject::Create("Lighting")->AddComponent<LightingManager2D>();
    LightingManager2D::instance = manager;
    return manager;
  }
  // Lighting2D::profile is set to this same object, so a test changes the atlas settings through
  // this pointer and then calls Initialize to make them count.
  std::shared_ptr<Lighting2DSettingsProfile> profile = std::make_shared<Lighting2DSettingsProfile>();
  // Gathers lines over the whole test. A loop that expects a new line in each round has to call
  // Clear first, or Contains would match the line of an earlier round.
  engine::LogCapture log;
};

TEST_F(SpriteAtlasTest, AFreshPageIsTransparentAndTheCursorStartsAtOneOne) {
  SpriteAtlasTexture* page = SpriteAtlasManager::GetAtlasPage();
  EXPECT_EQ(page->atlasSize, 256);
  EXPECT_EQ(Page().width(), 256);
  EXPECT_EQ(Page().height(), 256);
  // The cursor starts one pixel in from both edges, so column 0 and row 0 stay empty on every
  // page.
  EXPECT_EQ(page->currentX, 1);
  EXPECT_EQ(page->currentY, 1);
  // This is the height of the tallest sprite on the current shelf, which decides where the next
  // shelf starts; an empty shelf has 0.
  EXPECT_EQ(page->currentHeight, 0);
  // ASSERT stops at the first wrong pixel; EXPECT could report up to 65536 of them.
  for (Color32 p : Page().GetPixels32()) ASSERT_EQ(p, (Color32{0, 0, 0, 0}));
}

TEST_F(SpriteAtlasTest, ShelvesFillLeftToRightAndBreakWhenTheRightEdgeIsReached) {
  // The sizes are chosen so that each sprite after the first breaks the shelf: b by a wide margin,
  // c at exactly 256, and d at 257.
  auto a = MakeSprite(64, 32), b = MakeSprite(200, 10), c = MakeSprite(55, 20), d = MakeSprite(201, 5);
  std::shared_ptr<Sprite> placedA = SpriteAtlasManager::RequestAccess(a.get(), Type::WhiteMask);
  ASSERT_NE(placedA, nullptr);
  EXPECT_EQ(placedA->rect(), (Rect{1, 1, 64, 32}));
  // 1 + 64 = 65: the next sprite starts right beside this one, with no gap between them.
  EXPECT_EQ(SpriteAtlasManager::GetAtlasPage()->currentX, 65);

  // 200 + 65 ≥ 256: a new shelf above the tallest sprite of the first.
  EXPECT_EQ(SpriteAtlasManager::RequestAccess(b.get(), Type::WhiteMask)->rect(), (Rect{1, 33, 200, 10}));
  // 55 + 201 = 256 exactly also breaks the shelf (the test is ≥).
  EXPECT_EQ(SpriteAtlasManager::RequestAccess(c.get(), Type::WhiteMask)->rect(), (Rect{1, 43, 55, 20}));
  // After c the cursor is at 1 + 55 = 56, and 56 + 201 = 257 breaks the shelf again. The new one
  // starts at 43 + 20 = 63.
  EXPECT_EQ(SpriteAtlasManager::RequestAccess(d.get(), Type::WhiteMask)->rect(), (Rect{1, 63, 201, 5}));
  EXPECT_EQ(SpriteAtlasManager::GetAtlasPage()->spriteCount, 4);
}

TEST_F(SpriteAtlasTest, AnAtlasSpriteKeepsThePivotAndTheSizeInWorldUnits) {
  auto source = MakeSprite(40, 20);
  std::shared_ptr<Sprite> full = SpriteAtlasManager::RequestAccess(source.get(), Type::Normal);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->texture(), SpriteAtlasManager::GetAtlasPage()->texture);
  // The pivot is in pixels from the sprite's own corner, 0.25 × 40 = 10 and 0.75 × 20 = 15, so it
  // is the same wherever the copy lies on the page.
  EXPECT_EQ(full->pivot(), source->pivot());
  EXPECT_EQ(full->pixelsPerUnit(), 100);
  // Both are 40 / 100 = 0.4 by 20 / 100 = 0.2 units, so a renderer can swap the source for its
  // copy without a change of size.
  EXPECT_EQ(full->bounds().size(), source->bounds().size());
}

TEST_F(SpriteAtlasTest, HalfScaleTakesEverySecondPixelAndHalvesThePixelsPerUnit) {
  // Odd sizes show the rounding: 65 / 2 = 32 and 33 / 2 = 16, so the last column and row have no
  // place in the copy. Alpha is 1 just where both coordinates are even, so a sample taken anywhere
  // else would leave a transparent pixel.
  auto texture = std::make_shared<Texture2D>(65, 33);
  for (int y = 0; y < 33; ++y)
    for (int x = 0; x < 65; ++x)
      texture->SetPixel(x, y, {0, 0, 0, (x % 2 == 0 && y % 2 == 0) ? 1.0f : 0.0f});
  auto source = Sprite::Create(texture, Rect{0, 0, 65, 33}, {0.5f, 0.5f}, 100);

  std::shared_ptr<Sprite> half = SpriteAtlasManager::SmallScale::GenerateSprite(*source, Type::WhiteMask);
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->rect(), (Rect{1, 1, 32, 16}));
  // Half the pixels at half the density keep the size in the world, up to the dropped column: 32 /
  // 50 = 0.64 units against 65 / 100 = 0.65.
  EXPECT_EQ(half->pixelsPerUnit(), 50);
  // The pivot is scaled to the smaller rectangle: 0.5 × 32 = 16 and 0.5 × 16 = 8.
  EXPECT_FLOAT_EQ(half->pivot().x, 16);
  EXPECT_FLOAT_EQ(half->pivot().y, 8);
  EXPECT_EQ(SpriteAtlasManager::GetAtlasPage()->currentX, 33);
  EXPECT_EQ(SpriteAtlasManager::GetAtlasPage()->currentHeight, 16);
  // Only the even source pixels were sampled: every placed pixel is opaque.
  for (int y = 1; y < 17; ++y)
    for (int x = 1; x < 33; ++x) ASSERT_EQ(Page().GetPixel32(x, y), (Color32{255, 255, 255, 255})) << x << "," << y;
  // Source column 64 and row 32 are even and hold opaque pixels, so a copy whose size was rounded
  // up would show here, just past the right and upper edges.
  EXPECT_EQ(Page().GetPixel32(33, 1).a, 0);
  EXPECT_EQ(Page().GetPixel32(1, 17).a, 0);
}

// Source pixel → page pixel for each treatment at each scale.
TEST_F(SpriteAtlasTest, EachColourTreatmentRecolours) {
  struct Case {
    Type type;
    bool halfScale;
    Color32 source;
    Color32 expected;
  };
  // The full-scale BlackMask turns darkness into alpha and ignores the source's own alpha: {255,
  // 0, 0, 10} gives (0 + 1 + 1) / 3 = 0.667, which is 170. Full-scale Normal forces alpha to 255,
  // while at half scale Normal gives black with the source's alpha and BlackMask leaves the pixel
  // as it was. Hence the separate rows for each scale.
  const Case cases[] = {
      {Type::Normal, false, {200, 100, 50, 60}, {200, 100, 50, 255}},
      {Type::WhiteMask, false, {200, 100, 50, 60}, {255, 255, 255, 60}},
      {Type::BlackMask, false, {255, 255, 255, 255}, {0, 0, 0, 0}},
      {Type::BlackMask, false, {0, 0, 0, 255}, {0, 0, 0, 255}},
      {Type::BlackMask, false, {255, 0, 0, 10}, {0, 0, 0, 170}},
      {Type::Normal, true, {200, 100, 50, 60}, {0, 0, 0, 60}},
      {Type::WhiteMask, true, {200, 100, 50, 60}, {255, 255, 255, 60}},
      {Type::BlackMask, true, {200, 100, 50, 60}, {200, 100, 50, 60}},
  };
  for (const Case& c : cases) {
    // A fresh page puts the cursor back at (1, 1), so every case can be read from that one pixel.
    SpriteAtlasManager::Initialize();
    auto source = MakeSprite(4, 4, c.source);
    // The generators are called directly, so neither the scale setting nor a copy made earlier has
    // a say in the result.
    std::shared_ptr<Sprite> placed = c.halfScale ? SpriteAtlasManager::SmallScale::GenerateSprite(*source, c.type)
                                 : SpriteAtlasManager::DefaultScale::GenerateSprite(*source, c.type);
    ASSERT_NE(placed, nullptr);
    const Color32 got = Page().GetPixel32(1, 1);
    EXPECT_EQ(got, c.expected) << "type " << int(c.type) << (c.halfScale ? " half" : " full") << ": got "
                               << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a);
  }
}

// Over every byte value, each treatment gives what the colour table computes on float colours.
TEST_F(SpriteAtlasTest, TreatmentsMatchTheFloatTableForEveryByteValue) {
  // 16 × 16 pixels hold one byte value each, v at (v % 16, v / 16). Green runs the other way, 255
  // - v, so a treatment that mixed up green with another channel would be seen.
  auto texture = std::make_shared<Texture2D>(16, 16);
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<unsigned char>(v);
    texture->SetPixels32(v % 16, v / 16, 1, 1, std::vector<Color32>{{b, static_cast<unsigned char>(255 - v), b, b}}.data());
  }
  auto source = Sprite::Create(texture, Rect{0, 0, 16, 16});
  for (Type type : {Type::Normal, Type::WhiteMask, Type::BlackMask}) {
    SpriteAtlasManager::Initialize();
    SpriteAtlasManager::DefaultScale::GenerateSprite(*source, type);
    for (int v = 0; v < 256; ++v) {
      // The expected colour is worked out in floats and rounded to bytes once, at the end. For v =
      // 0 the source is (0, 255, 0, 0), and the black mask's alpha is (1 + 0 + 1) / 3, which
      // becomes 170.
      const engine::Color c = engine::ToColor(texture->GetPixel32(v % 16, v / 16));
      const engine::Color expected = type == Type::Normal      ? engine::Color{c.r, c.g, c.b, 1}
                                     : type == Type::WhiteMask ? engine::Color{1, 1, 1, c.a}
                                                               : engine::Color{0, 0, 0, ((1 - c.r) + (1 - c.g) + (1 - c.b)) / 3};
      // The offset of 1 in both directions is the cursor's start on a fresh page.
      ASSERT_EQ(Page().GetPixel32(1 + v % 16, 1 + v / 16), engine::ToColor32(expected)) << int(type) << " " << v;
    }
  }
}

TEST_F(SpriteAtlasTest, ARequestIsServedAtTheNextUpdateAndPlacedOnce) {
  auto source = MakeSprite(8, 8);
  // The queue does not merge equal requests: both calls are stored and nothing is placed yet.
  // Update then has to notice, at the second entry, that the first one already made the copy.
  EXPECT_EQ(SpriteAtlasManager::RequestSprite(source.get(), Type::WhiteMask), nullptr);
  EXPECT_EQ(SpriteAtlasManager::RequestSprite(source.get(), Type::WhiteMask), nullptr);
  EXPECT_EQ(SpriteAtlasRequest::requestList.size(), 2u);
  EXPECT_EQ(SpriteAtlasManager::GetAtlasPage()->spriteCount, 0);

  SpriteAtlasManager::Update();
  EXPECT_TRUE(SpriteAtlasRequest::requestList.empty());
  EXPECT_EQ(SpriteAtlasManager::GetAtlasPage()->spriteCount, 1);
  std::shared_ptr<Sprite> placed = SpriteAtlasManager::RequestSprite(source.get(), Type::WhiteMask);
  ASSERT_NE(placed, nullptr);
  // Once the copy exists, a request returns that same object and adds nothing to the queue.
  EXPECT_EQ(SpriteAtlasManager::RequestSprite(source.get(), Type::WhiteMask), placed);
  EXPECT_TRUE(SpriteAtlasRequest::requestList.empty());

  // An Update with an empty queue leaves the page as it is.
  SpriteAtlasManager::Update();
  EXPECT_EQ(SpriteAtlasManager::GetAtlasPage()->spriteCount, 1);
}

TEST_F(SpriteAtlasTest, EachTreatmentOfOneSourceIsItsOwnCopy) {
  auto source = MakeSprite(10, 10);
  std::shared_ptr<Sprite> white = SpriteAtlasManager::RequestAccess(source.get(), Type::WhiteMask);
  std::shared_ptr<Sprite> black = SpriteAtlasManager::RequestAccess(source.get(), Type::BlackMask);
  ASSERT_TRUE(white && black);
  // The two copies lie side by side on one shelf, the white one at x = 1 and the black one at 1 +
  // 10 = 11.
  EXPECT_NE(white->rect(), black->rect());
  EXPECT_EQ(SpriteAtlasManager::spriteListWhiteMask.size(), 1u);
  EXPECT_EQ(SpriteAtlasManager::spriteListBlackMask.size(), 1u);
  // Each treatment has its own list, so making the black copy did not displace the white one.
  EXPECT_EQ(SpriteAtlasManager::RequestAccess(source.get(), Type::WhiteMask), white);
}

TEST_F(SpriteAtlasTest, NoSourceOrADestroyedSourceGivesNoneAndQueuesNothing) {
  auto source = MakeSprite(8, 8);
  // The shared_ptr still holds the object after this, so source.get() is a valid pointer to a
  // sprite that is marked as destroyed. That is a different case from the null pointer tested
  // beside it.
  engine::Object::DestroyImmediate(source.get());
  EXPECT_EQ(SpriteAtlasManager::RequestSprite(nullptr, Type::Normal), nullptr);
  EXPECT_EQ(SpriteAtlasManager::RequestSprite(source.get(), Type::Normal), nullptr);
  EXPECT_TRUE(SpriteAtlasRequest::requestList.empty());
}

TEST_F(SpriteAtlasTest, ASourceDestroyedWhileQueuedIsSkipped) {
  auto source = MakeSprite(8, 8);
  SpriteAtlasManager::RequestSprite(source.get(), Type::Normal);
  // This gives up the test's only hold on the sprite while its request is still queued, so Update
  // must detect that the source is gone before it reads any pixels.
  source.reset();
  SpriteAtlasManager::Update();
  EXPECT_EQ(SpriteAtlasManager::GetAtlasPage()->spriteCount, 0);
}

TEST_F(SpriteAtlasTest, ADestroyedAtlasSpriteIsAskedForAgainAndRegenerated) {
  auto source = MakeSprite(8, 8);
  std::shared_ptr<Sprite> first = SpriteAtlasManager::RequestAccess(source.get(), Type::WhiteMask);
  ASSERT_NE(first, nullptr);
  // The copy is destroyed but its object stays alive through `first`, which keeps the later
  // comparison of the two pointers meaningful: the new copy cannot reuse its address.
  engine::Object::DestroyImmediate(first.get());

  EXPECT_EQ(SpriteAtlasManager::RequestSprite(source.get(), Type::WhiteMask), nullptr);
  EXPECT_EQ(SpriteAtlasRequest::requestList.size(), 1u);
  SpriteAtlasManager::Update();
  std::shared_ptr<Sprite> second = SpriteAtlasManager::RequestSprite(source.get(), Type::WhiteMask);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // The new copy starts at 1 + 8 = 9, because the place of the destroyed one is not used again.
  // Space on a page comes back when Initialize makes a new page.
  EXPECT_EQ(second->rect(), (Rect{9, 1, 8, 8}));
}

// A new page destroys the old one with every sprite on it, so no handle points at a freed page,
// and a copy cached from the old page is made again on the new one.
TEST_F(SpriteAtlasTest, ANewPageRetiresTheOldPageAndItsSprites) {
  auto source = MakeSprite(8, 8);
  std::shared_ptr<Sprite> kept = SpriteAtlasManager::RequestAccess(source.get(), Type::WhiteMask);
  // The Ref turns false once the sprite is destroyed, whereas `kept` and `oldPage` keep the C++
  // objects alive so that they can still be asked about their state.
  engine::Ref<Sprite> handle = kept.get();
  std::shared_ptr<Texture2D> oldPage = SpriteAtlasManager::GetAtlasPage()->texture;
  ASSERT_TRUE(handle);
  EXPECT_TRUE(SpriteAtlasManager::IsOnCurrentPage(kept.get()));

  SpriteAtlasManager::Initialize();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(SpriteAtlasManager::IsOnCurrentPage(kept.get()));
  EXPECT_TRUE(oldPage->destroyed());
  EXPECT_NE(SpriteAtlasManager::GetAtlasPage()->texture, oldPage);
  EXPECT_TRUE(SpriteAtlasManager::spriteListWhiteMask.empty());
  // The list of copies was emptied along with the page, so the same source counts as new: it is
  // queued first and placed by the next Update.
  EXPECT_EQ(SpriteAtlasManager::RequestSprite(source.get(), Type::WhiteMask), nullptr);
  SpriteAtlasManager::Update();
  std::shared_ptr<Sprite> again = SpriteAtlasManager::RequestSprite(source.get(), Type::WhiteMask);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(SpriteAtlasManager::IsOnCurrentPage(again.get()));
}

TEST_F(SpriteAtlasTest, AFullPageLogsSwitchesTheLightingOffAndGivesNone) {
  LightingManager2D* manager = Manager();
  // The first sprite leaves the cursor at x = 201 on a shelf 150 pixels high, so the second one
  // must go to a shelf that starts at 1 + 150 = 151.
  auto first = MakeSprite(200, 150), tall = MakeSprite(200, 120, {255, 255, 255, 255}, "tall");
  ASSERT_NE(SpriteAtlasManager::RequestAccess(first.get(), Type::WhiteMask), nullptr);

  // 200 + 201 ≥ 256 breaks the shelf; 120 + 151 ≥ 256 overflows.
  EXPECT_EQ(SpriteAtlasManager::RequestAccess(tall.get(), Type::WhiteMask), nullptr);
  EXPECT_TRUE(log.Contains("Error: Lighting Atlas Overhead (256) (tall)"));
  EXPECT_TRUE(manager->disableEngine);
  EXPECT_EQ(SpriteAtlasManager::GetAtlasPage()->currentY, 151);  // the shelf break stays
  EXPECT_EQ(SpriteAtlasManager::GetAtlasPage()->currentX, 1);

  // Every attempt repeats the line.
  SpriteAtlasManager::RequestAccess(tall.get(), Type::WhiteMask);
  // The refusal is not remembered. On the second try 1 + 200 = 201 fits the shelf, but 151 + 120 =
  // 271 overflows again and is logged again.
  EXPECT_EQ(log.CountContaining("Lighting Atlas Overhead"), 2);
}

TEST_F(SpriteAtlasTest, AnOverflowWithoutAManagerCreatesNone) {
  // 1 + 255 = 256 already counts as an overflow, so 254 is the greatest height that fits a page of
  // 256.
  auto tall = MakeSprite(10, 255);
  EXPECT_EQ(SpriteAtlasManager::RequestAccess(tall.get(), Type::Normal), nullptr);
  EXPECT_TRUE(log.Contains("Error: Lighting Atlas Overhead (256) (box)"));
  EXPECT_EQ(engine::FindObjectOfType<LightingManager2D>(), nullptr);
}

// A sprite too wide or too tall for the page at its scale is refused like a full page, and the
// page's pixels outside what was already packed stay exactly as they were.
TEST_F(SpriteAtlasTest, ASpriteThatCannotFitIsRefusedWithoutTouchingThePage) {
  LightingManager2D* manager = Manager();
  auto packed = MakeSprite(20, 20, {10, 20, 30, 255});
  ASSERT_NE(SpriteAtlasManager::RequestAccess(packed.get(), Type::Normal), nullptr);
  // A full copy of the pixels, taken after the first sprite is packed, so the comparison at the
  // end covers that sprite as well as the empty area.
  const std::vector<Color32> before = Page().GetPixels32();

  struct Case {
    int w, h;
    bool halfScale;
  };
  // The limit applies to the size on the page. 255 fails because 1 + 255 = 256, and at half scale
  // 510 becomes 255 and 600 becomes 300, which fail in the same way.
  const Case cases[] = {{255, 4, false}, {300, 4, false}, {4, 300, false}, {510, 4, true}, {4, 600, true}};
  for (const Case& c : cases) {
    // Both are reset in each round; otherwise the first refusal would make the checks of the later
    // rounds pass.
    manager->disableEngine = false;
    log.Clear();
    auto oversize = MakeSprite(c.w, c.h);
    std::shared_ptr<Sprite> placed = c.halfScale ? SpriteAtlasManager::SmallScale::GenerateSprite(*oversize, Type::WhiteMask)
                                 : SpriteAtlasManager::DefaultScale::GenerateSprite(*oversize, Type::WhiteMask);
    EXPECT_EQ(placed, nullptr) << c.w << "x" << c.h;
    EXPECT_TRUE(log.Contains("Error: Lighting Atlas Overhead (256)")) << c.w << "x" << c.h;
    EXPECT_TRUE(manager->disableEngine) << c.w << "x" << c.h;
  }
  // Pixels and count are compared, but not the cursor, since a refused sprite can still break the
  // shelf, as the full-page test shows.
  EXPECT_EQ(Page().GetPixels32(), before);
  EXPECT_EQ(SpriteAtlasManager::GetAtlasPage()->spriteCount, 1);
}

TEST_F(SpriteAtlasTest, GetTextureFromSpriteCopiesTheSpritesRectangle) {
  auto texture = std::make_shared<Texture2D>(8, 8);
  texture->SetPixel(3, 2, {1, 0, 0, 1});
  // The rectangle starts on the one red pixel, so that pixel must become (0, 0) of the copy. A
  // copy that ignored the rectangle's origin would be transparent there.
  auto sprite = Sprite::Create(texture, Rect{3, 2, 4, 5});
  auto copy = SpriteAtlasManager::GetTextureFromSprite(*sprite);
  EXPECT_EQ(copy->width(), 4);
  EXPECT_EQ(copy->height(), 5);
  EXPECT_EQ(copy->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(copy->GetPixel32(1, 0), (Color32{0, 0, 0, 0}));
}

TEST_F(SpriteAtlasTest, ThePageSizeComesFromTheProfileOnlyWhenTheAtlasIsOn) {
  // With the atlas off, the requested 2048 is ignored and the page falls back to 256. The other
  // rows show that each size is taken over when it is on.
  struct Case {
    bool on;
    SpriteAtlasSize size;
    int expected;
  } cases[] = {{false, SpriteAtlasSize::px2048, 256}, {true, SpriteAtlasSize::px2048, 2048},
               {true, SpriteAtlasSize::px1024, 1024}, {true, SpriteAtlasSize::px512, 512},
               {true, SpriteAtlasSize::px256, 256}};
  for (const Case& c : cases) {
    profile->atlasSettings.lightingSpriteAtlas = c.on;
    profile->atlasSettings.spriteAtlasSize = c.size;
    SpriteAtlasManager::Initialize();
    EXPECT_EQ(SpriteAtlasManager::GetAtlasPage()->atlasSize, c.expected);
    EXPECT_EQ(Page().width(), c.expected);
    // Initialize is the sole call between changing the profile and this check, so it is what
    // carries the profile's value into Lighting2D::atlasSettings.
    EXPECT_EQ(Lighting2D::atlasSettings.lightingSpriteAtlas, c.on);
  }
}

// Without a profile the page follows the settings as they are.
TEST_F(SpriteAtlasTest, WithoutAProfileThePageKeepsTheCurrentSettings) {
  const std::filesystem::path oldRoot = engine::Resources::root();
  // Resources is pointed at a folder meant to hold no assets, so that no profile can be loaded
  // from there in place of the one dropped on the next line.
  engine::Resources::SetRoot(std::filesystem::temp_directory_path() / "shadeball_no_assets");
  Lighting2D::profile.reset();
  Lighting2D::atlasSettings.lightingSpriteAtlas = true;
  Lighting2D::atlasSettings.spriteAtlasSize = SpriteAtlasSize::px512;
  SpriteAtlasManager::Initialize();
  EXPECT_EQ(SpriteAtlasManager::GetAtlasPage()->atlasSize, 512);
  // The root is shared by the whole process and the fixture does not restore it, so the test does.
  // The check above is an EXPECT, so a failure there still reaches this line.
  engine::Resources::SetRoot(oldRoot);
}

TEST_F(SpriteAtlasTest, TheScaleSettingChoosesTheGenerator) {
  auto source = MakeSprite(20, 10);
  Lighting2D::atlasSettings.spriteAtlasScale = SpriteAtlasScale::X2;
  std::shared_ptr<Sprite> half = SpriteAtlasManager::RequestAccess(source.get(), Type::Normal);
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->rect(), (Rect{1, 1, 10, 5}));

  // A value without a generator gives no sprite. The request uses WhiteMask because a Normal copy
  // of this source exists already and could be returned without a look at the scale.
  Lighting2D::atlasSettings.spriteAtlasScale = static_cast<SpriteAtlasScale>(7);
  EXPECT_EQ(SpriteAtlasManager::RequestAccess(source.get(), Type::WhiteMask), nullptr);
}

// Preloading places every sprite of the named folders as white masks, at once and in path
// order; a count larger than the folder list stops at the list's end.
TEST_F(SpriteAtlasTest, PreloadPlacesTheSpritesOfTheNamedFoldersInPathOrder) {
  // The process id in the folder's name keeps test processes that run at the same time out of each
  // other's files.
  const auto root = std::filesystem::temp_directory_path() / ("shadeball_atlas_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Masks" / "inner");
  // The files are written out of path order, and each has its own width, so the rectangles below
  // show which sprite was placed when.
  const struct {
    const char* path;
    int w;
  } files[] = {{"Masks/b", 5}, {"Masks/a", 3}, {"Masks/inner/c", 7}};
  for (const auto& f : files) {
    Texture2D picture(f.w, 2);
    picture.SetPixels32(std::vector<Color32>(static_cast<std::size_t>(f.w) * 2, Color32{10, 10, 10, 200}));
    ASSERT_TRUE(picture.SavePNG((root / (std::string(f.path) + ".png")).string()));
  }
  const std::filesystem::path oldRoot = engine::Resources::root();
  engine::Resources::SetRoot(root);
  // The count says 4 while the list on the next line holds one folder, which is the case of a
  // count past the list's end.
  profile->atlasSettings.spriteAtlasPreloadFoldersCount = 4;
  profile->atlasSettings.spriteAtlasPreloadFolders = std::make_shared<std::vector<std::string>>(1, "Masks");
  Lighting2D::UpdateByProfile(profile.get());

  SpriteAtlasManager::Initialize();
  const auto& placed = SpriteAtlasManager::spriteListWhiteMask;
  ASSERT_EQ(placed.size(), 3u);
  // The widths 3, 5 and 7 lead to x = 1, then 1 + 3 = 4, then 4 + 5 = 9.
  EXPECT_EQ(placed[0]->rect(), (Rect{1, 1, 3, 2}));  // Masks/a
  EXPECT_EQ(placed[1]->rect(), (Rect{4, 1, 5, 2}));  // Masks/b
  EXPECT_EQ(placed[2]->rect(), (Rect{9, 1, 7, 2}));  // Masks/inner/c
  EXPECT_EQ(Page().GetPixel32(1, 1), (Color32{255, 255, 255, 200}));
  EXPECT_TRUE(SpriteAtlasRequest::requestList.empty());
  auto a = engine::Resources::Load<Sprite>("Masks/a");
  // Loading the same path yields the sprite that was preloaded, so the request finds its copy at
  // once and does not wait for an Update.
  EXPECT_EQ(SpriteAtlasManager::RequestSprite(a.get(), Type::WhiteMask), placed[0]);

  engine::Resources::SetRoot(oldRoot);
  std::filesystem::remove_all(root);
}

}  // namespace
