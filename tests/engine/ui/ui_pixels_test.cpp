// Pixel tests of the canvases on the headless context.
#include <filesystem>

#include "engine/core/debug.h"
#include "engine/core/resources.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/screen_buffer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// A 320x180 screen with a canvas of the same reference size: one canvas unit is one pixel.
class UiPixelTest : public UiTest {
 protected:
  // The graphics device comes up before anything that draws. The base SetUp sets 1280x720, so the
  // smaller screen and matching reference must follow it; in the other order the base would
  // overwrite the screen size and the pixel positions below would be wrong.
  void SetUp() override {
    ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
    UISystem::Install();
    UiTest::SetUp();
    Screen::SetResolution(kWidth, kHeight, false);
    canvas->referenceResolution = {kWidth, kHeight};
    font = Font::LoadFile(std::filesystem::path(SHADEBALL_ASSETS_DIR) / "Fonts/DejaVuSans.ttf");
    ASSERT_TRUE(font);
  }
  // Each call renders one complete frame, so tests that count renders or errors count calls to
  // this.
  std::shared_ptr<Texture2D> Frame() {
    Graphics::RenderFrame();
    return ScreenBuffer::ReadPixels();
  }
  Image* Fill(GameObject* parent, Vector2 center, Vector2 size, Color c) {
    auto* img = Element("fill", parent, center, size)->gameObject()->AddComponent<Image>();
    img->color = c;
    return img;
  }
  Text* Label(GameObject* parent, const std::string& s, Vector2 center, Vector2 size, int fontSize) {
    auto* t = Element("label", parent, center, size)->gameObject()->AddComponent<Text>();
    t->font = font;
    t->text = s;
    t->fontSize = fontSize;
    return t;
  }
  // Pixels brighter than `level` (red channel) inside and outside a rectangle.
  static std::pair<int, int> LitInsideOutside(const Texture2D& image, Rect r, int level = 100) {
    // Tests pixel centres, so no pixel falls on a whole-numbered edge: for a rectangle from x = 20
    // to 300, pixels 20 to 299 are inside and 19 and 300 are out.
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.GetPixel32(x, y).r > level) (r.Contains({x + 0.5f, y + 0.5f}) ? inside : outside)++;
    return {inside, outside};
  }
  std::shared_ptr<Font> font;
};

::testing::AssertionResult Near(Color32 got, Color32 want, int tolerance = 3) {
  // Compares red, green and blue only; alpha is left out. The tolerance absorbs rounding, such as
  // 127.5 stored as 127 or 128.
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
    return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                         << ") want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b)
                                         << ")";
  return ::testing::AssertionSuccess();
}

TEST_F(UiPixelTest, ImagesFillTheirRectanglesOverTheCameras) {
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->backgroundColor = {0, 0, 1, 1};
  // Covers x 80 to 120 and y 80 to 100, so the pixels are 80 to 119 and 80 to 99. The checks take
  // two opposite corner pixels and then their neighbours just outside, which catches a shift of a
  // single pixel.
  Fill(canvas->gameObject(), {100, 90}, {40, 20}, {1, 0, 0, 1});
  auto image = Frame();
  EXPECT_TRUE(Near(image->GetPixel32(80, 80), {255, 0, 0}));
  EXPECT_TRUE(Near(image->GetPixel32(119, 99), {255, 0, 0}));
  EXPECT_TRUE(Near(image->GetPixel32(79, 80), {0, 0, 255}));
  EXPECT_TRUE(Near(image->GetPixel32(120, 99), {0, 0, 255}));
  EXPECT_TRUE(Near(image->GetPixel32(100, 100), {0, 0, 255}));
}

TEST_F(UiPixelTest, LaterCanvasesAndLaterSiblingsDrawOnTop) {
  // Red spans x 80 to 120 and green 90 to 130, so x = 85 shows red alone, while at x = 100 the
  // later sibling, green, must win.
  Fill(canvas->gameObject(), {100, 90}, {40, 40}, {1, 0, 0, 1});
  Fill(canvas->gameObject(), {110, 90}, {40, 40}, {0, 1, 0, 1});
  auto* top = GameObject::Create("Top")->AddComponent<Canvas>();
  top->referenceResolution = {kWidth, kHeight};
  top->sortingOrder = 5;
  // White covers only x 98 to 102. With its canvas at order 5 it is hidden while the first canvas
  // has order 6, and shows once that drops to 0.
  Fill(top->gameObject(), {100, 90}, {4, 4}, {1, 1, 1, 1});
  canvas->sortingOrder = 6;  // now the first canvas draws last
  auto image = Frame();
  EXPECT_TRUE(Near(image->GetPixel32(85, 90), {255, 0, 0}));
  EXPECT_TRUE(Near(image->GetPixel32(100, 90), {0, 255, 0}));
  canvas->sortingOrder = 0;
  image = Frame();
  EXPECT_TRUE(Near(image->GetPixel32(100, 90), {255, 255, 255}));
}

TEST_F(UiPixelTest, SpriteImageKeepsItsAspectWhenAsked) {
  auto tex = std::make_shared<Texture2D>(2, 1);
  tex->SetPixel(0, 0, {1, 0, 0, 1});
  tex->SetPixel(1, 0, {0, 1, 0, 1});
  // Point filtering keeps the two texels from blending, so each half of the stretched image is one
  // solid colour.
  tex->filterMode = FilterMode::Point;
  tex->Apply();
  Image* img = Fill(canvas->gameObject(), {160, 90}, {100, 100}, Color::white());
  img->sprite = Sprite::Create(tex, {0, 0, 2, 1});
  auto image = Frame();
  // The image spans x 110 to 210 and y 40 to 140; these points lie near opposite corners, so the
  // sprite must fill the whole square.
  EXPECT_TRUE(Near(image->GetPixel32(115, 135), {255, 0, 0}));
  EXPECT_TRUE(Near(image->GetPixel32(205, 45), {0, 255, 0}));
  img->preserveAspect = true;  // 2:1 in a square: a 100x50 band in the middle
  image = Frame();
  // The band runs from y 65 to 115, so y = 130 and y = 60 now show the black background, while y =
  // 90 still shows both halves.
  EXPECT_TRUE(Near(image->GetPixel32(115, 130), {0, 0, 0}));
  EXPECT_TRUE(Near(image->GetPixel32(115, 90), {255, 0, 0}));
  EXPECT_TRUE(Near(image->GetPixel32(205, 90), {0, 255, 0}));
  EXPECT_TRUE(Near(image->GetPixel32(205, 60), {0, 0, 0}));
}

TEST_F(UiPixelTest, CanvasGroupAtHalfAlphaHalvesItsChildren) {
  // The panel covers the whole screen, so positions inside it equal canvas positions.
  RectTransform* panel = Element("panel", canvas->gameObject(), {160, 90}, {320, 180});
  Fill(panel->gameObject(), {50, 90}, {40, 40}, {1, 1, 1, 1});
  Fill(panel->gameObject(), {150, 90}, {40, 40}, {1, 0.5f, 0, 1});
  Label(panel->gameObject(), "Ñ", {250, 90}, {60, 60}, 40)->alignment = TextAnchor::MiddleCenter;
  // Taken before the group exists, as the baseline for the text comparison.
  auto full = Frame();
  panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto half = Frame();
  // Halving works out this simply because the background is black: 255 * 0.5 is about 128, and the
  // 0.5 green drops to about 64.
  EXPECT_TRUE(Near(half->GetPixel32(50, 90), {128, 128, 128}));
  EXPECT_TRUE(Near(half->GetPixel32(150, 90), {128, 64, 0}));
  // Every pixel of the text is halved too.
  int textPixels = 0;
  for (int y = 60; y < 120; ++y)
    for (int x = 220; x < 280; ++x) {
      int before = full->GetPixel32(x, y).r;
      if (before > 200) ++textPixels;
      EXPECT_NEAR(half->GetPixel32(x, y).r, before / 2.0, 3) << x << "," << y;
    }
  // Without this, a label that drew nothing would pass the loop, since half of 0 is 0.
  EXPECT_GT(textPixels, 50);
}

TEST_F(UiPixelTest, SelectedButtonLooksSelected) {
  EventSystem* es = MakeEventSystem();
  Button* b = MakeButton("Play", {160, 90});
  b->colors.selectedColor = {0, 1, 0, 1};
  b->colors.highlightedColor = {1, 1, 0, 1};
  EXPECT_TRUE(Near(Frame()->GetPixel32(160, 90), {255, 255, 255}));
  es->SetSelectedGameObject(b->gameObject());
  EXPECT_TRUE(Near(Frame()->GetPixel32(160, 90), {0, 255, 0}));
  // The selection is cleared first, so the yellow can only come from the pointer hovering.
  es->SetSelectedGameObject(nullptr);
  es->Process(Pointer(-1, {160, 90}, false));  // the mouse over it
  EXPECT_TRUE(Near(Frame()->GetPixel32(160, 90), {255, 255, 0}));
}

TEST_F(UiPixelTest, AccentedTextRendersGlyphsInsideItsRectangle) {
  Rect box{20, 40, 280, 100};
  // The label is placed from the box's own centre and size, so its rectangle is exactly the box.
  Text* t = Label(canvas->gameObject(), "¡Ça va, señor! ¿Qué pasó? Élève très âgée", box.center(), box.size(), 24);
  auto image = Frame();
  auto [inside, outside] = LitInsideOutside(*image, box);
  EXPECT_GT(inside, 400);
  EXPECT_EQ(outside, 0);  // wrapped and truncated to the rectangle
  // The words wrapped onto more than one line.
  int rowsWithInk = 0;
  for (int y = 40; y < 140; ++y) {
    bool ink = false;
    // Stops at the first lit pixel, so a row adds at most one to the count.
    for (int x = 20; x < 300 && !ink; ++x) ink = image->GetPixel32(x, y).r > 100;
    rowsWithInk += ink;
  }
  // A single line at font size 24 inks fewer than 40 rows, so passing this takes at least two.
  EXPECT_GT(rowsWithInk, 40);
  // Alignment moves the block inside the rectangle.
  t->text = "é";
  t->alignment = TextAnchor::LowerRight;
  image = Frame();
  // The region is the box's lower right corner, x 250 to 300 and y 40 to 80. Equal counts mean
  // that all the ink in the box lies there; the next check rules out 0 equal to 0.
  EXPECT_EQ(LitInsideOutside(*image, {250, 40, 50, 40}).first, LitInsideOutside(*image, box).first);
  EXPECT_GT(LitInsideOutside(*image, box).first, 10);
}

TEST_F(UiPixelTest, SteadyFramesDoNotRenderGlyphsAgain) {
  Text* t = Label(canvas->gameObject(), "Pause", {160, 90}, {200, 50}, 20);
  Frame();
  // The second frame with nothing changed must reuse the glyphs, so the count stays where the
  // first frame left it.
  Frame();
  EXPECT_EQ(t->renderCount(), 1);
  t->text = "Reprendre";
  Frame();
  Frame();
  EXPECT_EQ(t->renderCount(), 2);
  // 640x360 over a 320x180 reference gives scale 2, and glyphs made for scale 1 must be rendered
  // again although the text is the same.
  Screen::SetResolution(kWidth * 2, kHeight * 2, false);  // the canvas scale doubles: sharper glyphs
  Frame();
  EXPECT_EQ(t->renderCount(), 3);
}

TEST_F(UiPixelTest, MissingFontIsOneErrorAndTextIsSkipped) {
  auto root = Resources::root();
  auto empty = std::filesystem::temp_directory_path() / "shadeball_no_assets";
  std::filesystem::create_directories(empty);
  // With an empty root the fallback font can't be found either. The old root is kept so the last
  // line can put it back for later tests; the checks between are non-fatal, so a failure still
  // reaches it.
  Resources::SetRoot(empty);
  Text* t = Label(canvas->gameObject(), "Jouer", {160, 90}, {200, 50}, 20);
  t->font = nullptr;
  LogCapture log;
  auto image = Frame();
  // A second frame shows that the error is logged once and not on every frame.
  image = Frame();
  EXPECT_EQ(log.Count(LogType::Error), 1);
  EXPECT_EQ(LitInsideOutside(*image, {0, 0, kWidth, kHeight}).first, 0);
  Resources::SetRoot(SHADEBALL_ASSETS_DIR);  // the interface font comes back with the assets
  image = Frame();
  // Text returns without touching the label, so one failed lookup must not be remembered for good.
  EXPECT_GT(LitInsideOutside(*image, {0, 0, kWidth, kHeight}).first, 20);
  Resources::SetRoot(root);
}

TEST_F(UiPixelTest, WorldTextDrawsWhereTheCameraSeesIt) {
  auto* camObject = GameObject::Create("Camera");
  camObject->transform()->SetPosition({0, 0, -10});
  auto* cam = camObject->AddComponent<Camera>();
  // This is half the visible height: 90 units up and 90 down fill 180 pixels. The world origin
  // lands at screen (160, 90), so the sign at x = -100 starts at 60.
  cam->orthographicSize = kHeight / 2.0f;  // one world unit per pixel
  cam->backgroundColor = Color::black();
  auto* go = GameObject::Create("Sign");
  go->transform()->SetPosition({-100, 0, 0});
  auto* text = go->AddComponent<TextMesh>();
  text->font = font;
  text->text = "¿Señal?";
  text->fontSize = 30;
  text->characterSize = 10;  // a glyph pixel is one world unit
  text->anchor = TextAnchor::MiddleLeft;
  auto image = Frame();
  // The anchor's left middle sits at screen (60, 90).
  auto [inside, outside] = LitInsideOutside(*image, {58, 68, 130, 44});
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
  Bounds b = text->bounds();
  // Bounds are in world space, so the left edge is the object's own x and the middle its y.
  EXPECT_NEAR(b.min().x, -100, 0.01f);
  EXPECT_NEAR(b.center.y, 0, 0.01f);
}

}  // namespace
