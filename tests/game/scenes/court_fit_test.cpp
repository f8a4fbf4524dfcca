// The match's view on screens of every shape, read back from the headless picture: both paddles
// whole and unstretched, and the court picture's centre circle round.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "../gameplay/in_game_fixture.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/graphics.h"
#include "engine/render/screen_buffer.h"
#include "engine/render/texture.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"

namespace {

using engine::Color32;

// The box of the pixels of one colour in the picture; empty when there are none.
struct PixelBox {
  int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1, count = 0;
  void Add(int x, int y) {
    left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
    ++count;
  }
  int width() const { return right - left + 1; }
  int height() const { return top - bottom + 1; }
};

// The paddles' neon orange and cyan; the ball is a paler yellow, the circle and the rails a
// bluer violet.
bool Warm(Color32 p) { return p.r > 200 && p.r - p.b > 100 && p.g < 200; }
bool Cool(Color32 p) { return p.b > 200 && p.b - p.r > 100 && p.g > 180; }

// The first frame of a match is drawn without its lighting (the light map is remade for the
// screen), so it shows the court picture as it is.
class CourtFitTest : public InGameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::GraphicsDevice::InitHeadless(160, 90));
    InGameTest::SetUp();
    engine::Graphics::Install();
    Lighting2D::ResetToDefaults();
    LightingManager2D::initialized = true;
  }
  void TearDown() override {
    InGameTest::TearDown();
    engine::Graphics::Uninstall();
    Lighting2D::ResetToDefaults();
    LightingManager2D::initialized = false;
    engine::GraphicsDevice::InitHeadless(160, 90);
  }

  // The first frame of a single-player match on the court picture, at this size.
  std::shared_ptr<engine::Texture2D> FirstFrame(int width, int height) {
    engine::GraphicsDevice::InitHeadless(width, height);
    engine::Screen::SetResolution(width, height, false);
    GlobalGameState::gGameMode = GameMode::SINGLEPLAYER;
    engine::SceneManager::LoadScene("InGame");
    engine::SceneManager::ProcessPendingLoad();
    auto* manager = Find("InGameManager")->GetComponent<InGameManager>();
    manager->backgrounds[0]->SetActive(true);  // the court, with its circle
    manager->backgrounds[1]->SetActive(false);
    manager->backgrounds.resize(1);
    RunFrames(1);
    return engine::ScreenBuffer::ReadPixels();
  }

  static PixelBox Find(const engine::Texture2D& image, int x0, int x1, bool (*match)(Color32)) {
    PixelBox box;
    for (int y = 0; y < image.height(); ++y)
      for (int x = x0; x < x1; ++x)
        if (match(image.GetPixel32(x, y))) box.Add(x, y);
    return box;
  }
  using InGameTest::Find;

  // How far from the picture's centre the nearest thin bright line lies along a direction (the
  // circle, inside the rails): the first distance whose blue stands out over the pixels 3 either
  // side of it, at its peak.
  static float RingRadius(const engine::Texture2D& image, float degrees, float from, float to) {
    const float cx = image.width() / 2.0f, cy = image.height() / 2.0f;
    const float dx = std::cos(degrees * 3.14159265f / 180), dy = std::sin(degrees * 3.14159265f / 180);
    auto blue = [&](float r) {
      return static_cast<float>(image.GetPixel32(static_cast<int>(cx + r * dx), static_cast<int>(cy + r * dy)).b);
    };
    auto standsOut = [&](float r) { return blue(r) - (blue(r - 3) + blue(r + 3)) / 2; };
    for (float r = from; r <= to; r += 0.5f) {
      if (standsOut(r) < 30) continue;
      while (r < to && standsOut(r + 0.5f) >= standsOut(r)) r += 0.5f;
      return r;
    }
    return 0;
  }
};

TEST_F(CourtFitTest, EveryShapeOfScreenShowsBothPaddlesWholeAndARoundCircle) {
  struct Case {
    const char* shape;
    int width, height;
  } cases[] = {{"4:3", 400, 300}, {"16:9", 400, 225}, {"21:9", 525, 225}, {"9:16", 270, 480}};
  float paddleShape = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    auto image = FirstFrame(c.width, c.height);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), c.width);
    // Each paddle stands in the outer half of its side, whatever the shape.
    const PixelBox left = Find(*image, 0, c.width / 4, Warm), right = Find(*image, c.width * 3 / 4, c.width, Cool);
    for (const PixelBox* paddle : {&left, &right}) {
      ASSERT_GT(paddle->count, 6) << "a paddle is missing";
      EXPECT_GT(paddle->left, 0) << "a paddle touches the picture's edge";
      EXPECT_LT(paddle->right, c.width - 1);
      EXPECT_GT(paddle->bottom, 0);
      EXPECT_LT(paddle->top, c.height - 1);
    }
    // The paddles keep their proportions: tall and thin the same way on every screen.
    const float shape = static_cast<float>(left.height()) / static_cast<float>(left.width());
    if (paddleShape == 0) paddleShape = shape;
    EXPECT_NEAR(shape, paddleShape, paddleShape * 0.34f);

    // The circle's radius along six directions clear of the vertical centre line.
    const float shortest = std::min(c.width, c.height) / 2.0f;
    std::vector<float> radii;
    for (float degrees : {0.f, 40.f, 140.f, 180.f, 220.f, 320.f})
      radii.push_back(RingRadius(*image, degrees, 6, shortest - 4));
    const auto [least, most] = std::minmax_element(radii.begin(), radii.end());
    EXPECT_GT(*least, 6.5f);
    EXPECT_LE(*most - *least, std::max(2.0f, *least * 0.08f)) << "the circle is drawn as an ellipse";
  }
}

}  // namespace
