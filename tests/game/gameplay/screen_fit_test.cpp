/*
 * Fits a background picture and an orthographic camera to made-up window sizes by calling Refit
 * directly, so no real window is resized. Refit first settles the camera's aspect and size, and
 * the picture's scale follows from the resulting view. The fixture builds camera, sprite and
 * component afresh for each test in an emptied world. The remembered screen size tells whether a
 * refit took place, so tests also check that a skipped one leaves it alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "game/gameplay/scale_background.h"
#include "support/clean_world.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class ScaleBackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ResetWorld();
    cam = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    // The orthographic size is half the view's height, so 5.4 gives 10.8 units, which a picture
    // 1080 pixels high fills at 100 pixels a unit.
    cam->orthographicSize = 5.4f;  // a 1080-pixel view
    background = GameObject::Create("Background");
    renderer = background->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = Picture(1920, 1080);
    fit = background->AddComponent<ScaleBackground>();
    fit->backgroundImg = background;
    fit->cam = cam;
  }
  void TearDown() override { test_support::ResetWorld(); }

  static std::shared_ptr<engine::Sprite> Picture(int w, int h) {
    return engine::Sprite::Create(std::make_shared<engine::Texture2D>(w, h), engine::Rect{0, 0, float(w), float(h)});
  }
  Vector3 scale() const { return background->transform()->localScale(); }

  engine::Camera* cam = nullptr;
  GameObject* background = nullptr;
  engine::SpriteRenderer* renderer = nullptr;
  ScaleBackground* fit = nullptr;
};

// The camera keeps the 19.2 × 10.8 court whole; the picture, scaled alike on both axes, covers
// the view.
TEST_F(ScaleBackgroundTest, TheCourtStaysInViewAndThePictureCoversItAtItsOwnProportions) {
  fit->keepInView = {19.2f, 10.8f};
  struct Case {
    const char* shape;
    float w, h, size, scale;
  } cases[] = {
      {"16:9", 1920, 1080, 5.4f, 1},
      {"4:3", 1440, 1080, 7.2f, 1.3333333f},            // taller: the height grows to keep the width
      {"square", 1080, 1080, 9.6f, 1.7777778f},
      {"21:9", 2520, 1080, 5.4f, 1.3125f},              // wider: the width of the view grows
      {"9:16", 1080, 1920, 17.066667f, 3.1604938f},
  };
  // At 4:3 half the court's width, 9.6, divided by 4/3 gives a size of 7.2; the view is then 14.4
  // high, and 14.4 / 10.8 scales the picture by 1.3333. At 21:9 the size stays 5.4, the view is
  // 25.2 wide, and 25.2 / 19.2 gives 1.3125.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    fit->Refit(c.w, c.h);
    EXPECT_FLOAT_EQ(cam->aspect(), c.w / c.h);
    EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4);
    EXPECT_NEAR(scale().x, c.scale, 1e-4);
    EXPECT_EQ(scale().x, scale().y) << "nothing stretched";
    EXPECT_GE(cam->orthographicSize * cam->aspect(), 9.6f - 1e-4f);
  }
}

TEST_F(ScaleBackgroundTest, WithNothingToKeepInViewTheCameraKeepsItsSize) {
  fit->Refit(1080, 1080);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5.4f);
  EXPECT_NEAR(scale().x, 1, 1e-5);  // the view's 10.8 height: the picture's own height
  EXPECT_NEAR(scale().y, 1, 1e-5);
}

TEST_F(ScaleBackgroundTest, AChangeOfHeightAloneRefits) {
  fit->keepInView = {19.2f, 10.8f};
  fit->Refit(1920, 1080);
  // The width is the same as before, so a check that compared widths alone would miss this change.
  fit->Refit(1920, 1440);
  EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1440.0f);
  EXPECT_NEAR(cam->orthographicSize, 7.2f, 1e-4);
  EXPECT_EQ(fit->lastScreenHeight, 1440);
}

// A minimised window (no width or no height) or an empty picture would divide by zero: the
// frame's refit is skipped and the width is not remembered, so the next real size refits.
TEST_F(ScaleBackgroundTest, NothingToFitSkipsTheRefitAndTriesAgain) {
  struct Case {
    float w, h;
    bool emptyPicture;
    const char* why;
  } cases[] = {{0, 1080, false, "no width"}, {1920, 0, false, "no height"}, {1920, 1080, true, "empty picture"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Forgets the width that the previous case's successful refit stored, so that a 0 afterwards
    // proves this one was skipped.
    fit->lastScreenWidth = 0;
    // A scale that no fit here would produce, so any write to it is noticed.
    background->transform()->SetLocalScale({7, 7, 1});
    renderer->sprite = c.emptyPicture ? std::make_shared<engine::Sprite>(std::make_shared<engine::Texture2D>(4, 4),
                                                                          engine::Rect{0, 0, 0, 0}, engine::Vector2{}, 100.0f)
                                      : Picture(1920, 1080);
    fit->Refit(c.w, c.h);
    EXPECT_EQ(fit->lastScreenWidth, 0);
    EXPECT_EQ(scale(), (Vector3{7, 7, 1}));
    renderer->sprite = Picture(1920, 1080);
    fit->Refit(1920, 1080);
    EXPECT_NEAR(scale().x, 1, 1e-5);
  }
}

TEST_F(ScaleBackgroundTest, WithoutAPictureItWarnsOnceAndChangesNothing) {
  engine::LogCapture log;
  renderer->sprite = nullptr;
  fit->Refit(1920, 1080);
  // A different size makes the component try again, and still only one warning may be logged.
  fit->Refit(1280, 720);
  EXPECT_EQ(log.CountContaining("ScaleBackground"), 1);
  EXPECT_EQ(fit->lastScreenWidth, 0);
}

}  // namespace
