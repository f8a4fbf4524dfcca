// Pixel tests on the headless context: clearing, sprite placement, sorting, camera order.
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_layer.h"
#include "render_fixture.h"

namespace render_test {
namespace {

TEST_F(HeadlessTest, CameraClearsToItsBackgroundColour) {
  PixelCamera({0.2f, 0.4f, 0.6f, 1});
  auto image = Frame();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), kWidth);
  EXPECT_EQ(image->height(), kHeight);
  EXPECT_TRUE(Near(image->GetPixel32(0, 0), Rgb(51, 102, 153)));
  EXPECT_TRUE(Near(image->GetPixel32(kWidth - 1, kHeight - 1), Rgb(51, 102, 153)));
}

// A 4 × 2 sprite at one pixel per unit lands on exactly the pixels its pivot puts it on.
TEST_F(HeadlessTest, SpriteCoversExactPixelsAroundItsPivot) {
  struct Case {
    Vector2 pivot;
    bool flipX;
    int left, bottom;  // first covered pixel
  };
  const Case cases[] = {
      {{0, 0}, false, 10, 20},
      {{0.5f, 0.5f}, false, 8, 19},
      {{1, 1}, false, 6, 18},
      {{0, 0}, true, 6, 20},  // mirrored about the pivot: it extends to the left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << "," << c.pivot.y << " flipX " << c.flipX);
    World::Clear();
    PixelCamera(Color::black());
    // Left half red, right half green, so mirroring shows.
    auto t = std::make_shared<Texture2D>(4, 2);
    t->filterMode = FilterMode::Point;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) t->SetPixel(x, y, x < 2 ? Color(1, 0, 0) : Color(0, 1, 0));
    t->Apply();
    PlaceSprite(t, {10, 20, 0}, c.pivot)->flipX = c.flipX;
    auto image = Frame();
    for (int y = c.bottom - 1; y <= c.bottom + 2; ++y)
      for (int x = c.left - 1; x <= c.left + 4; ++x) {
        bool inside = x >= c.left && x < c.left + 4 && y >= c.bottom && y < c.bottom + 2;
        bool leftHalf = (x - c.left < 2) != c.flipX;
        Color32 want = !inside ? Rgb(0, 0, 0) : leftHalf ? Rgb(255, 0, 0) : Rgb(0, 255, 0);
        EXPECT_TRUE(Near(image->GetPixel32(x, y), want)) << "pixel " << x << "," << y;
      }
  }
}

TEST_F(HeadlessTest, SortingLayerThenOrderDecidesWhichSpriteIsOnTop) {
  SortingLayers::SetLayers({"Back", "Default", "Front"});
  struct Case {
    const char* redLayer;
    int redOrder;
    const char* greenLayer;
    int greenOrder;
    bool redOnTop;
  };
  const Case cases[] = {
      {"Default", 1, "Default", 0, true},
      {"Default", -1, "Default", 0, false},
      {"Back", 5, "Default", 0, false},
      {"Front", -5, "Default", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.redLayer << " " << c.redOrder << " vs " << c.greenLayer << " " << c.greenOrder);
    World::Clear();
    PixelCamera(Color::black());
    auto* red = PlaceSprite(SolidTexture(8, 8, {1, 0, 0}), {10, 10, 0});
    auto* green = PlaceSprite(SolidTexture(8, 8, {0, 1, 0}), {12, 12, 0});
    red->SetSortingLayerName(c.redLayer);
    red->sortingOrder = c.redOrder;
    green->SetSortingLayerName(c.greenLayer);
    green->sortingOrder = c.greenOrder;
    auto image = Frame();
    EXPECT_TRUE(Near(image->GetPixel32(14, 14), c.redOnTop ? Rgb(255, 0, 0) : Rgb(0, 255, 0)));
    EXPECT_TRUE(Near(image->GetPixel32(10, 10), Rgb(255, 0, 0)));
    EXPECT_TRUE(Near(image->GetPixel32(19, 19), Rgb(0, 255, 0)));
  }
}

// A quad mesh from (0, 0) to (w, h) with texture coordinates 0 to 1.
std::shared_ptr<Mesh> QuadMesh(float w, float h) {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}});
  mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->SetTriangles({0, 1, 2, 2, 3, 0});
  return mesh;
}

struct TargetOnScreen : HeadlessTest {
  // A black screen camera showing, over the whole screen, the target of a blue camera drawn
  // after it by depth: the target's camera is returned.
  static Camera* Make() {
    auto target = std::make_shared<RenderTexture>(8, 8);
    PixelCamera(Color::black(), -5, "Screen");
    auto* offscreen = PixelCamera({0, 0, 1, 1}, 10, "Offscreen");
    offscreen->targetTexture = target;
    auto* quad = GameObject::Create("Quad");
    quad->AddComponent<MeshFilter>()->sharedMesh = QuadMesh(kWidth, kHeight);
    auto* renderer = quad->AddComponent<MeshRenderer>();
    renderer->sharedMaterial = std::make_shared<Material>(Shader::Find("Sprites/Default"));
    renderer->sharedMaterial->mainTexture = target;
    return offscreen;
  }
};

// The screen camera renders first by depth, but a camera with a target renders before every
// screen camera, so the screen shows this frame's target, not last frame's.
TEST_F(HeadlessTest, TargetCameraRendersBeforeTheScreenCameraShowingItsTexture) {
  auto* offscreen = TargetOnScreen::Make();
  EXPECT_TRUE(Near(Frame()->GetPixel32(30, 30), Rgb(0, 0, 255)));
  offscreen->backgroundColor = {1, 1, 0, 1};
  EXPECT_TRUE(Near(Frame()->GetPixel32(30, 30), Rgb(255, 255, 0)));
}

// A target drawn in one frame and shown in later ones may be sampled from a copy of its pixels
// (on the software rasteriser it is): whichever it is, every frame shows the target's latest
// picture, and an unchanged target is not copied again.
TEST_F(HeadlessTest, ATargetShownInLaterFramesShowsItsLatestPicture) {
  auto* offscreen = TargetOnScreen::Make();

  struct Step {
    bool drawn;  // the target's camera draws this frame
    Color background;
    Color32 want;
    int copies;  // copies made this frame where targets are sampled from copies
  };
  const Step steps[] = {
      {true, {0, 0, 1, 1}, Rgb(0, 0, 255), 0},    // drawn and shown in the same frame: itself
      {false, {}, Rgb(0, 0, 255), 1},             // a later frame: copied once...
      {false, {}, Rgb(0, 0, 255), 0},             // ...and the copy kept while nothing changes
      {true, {1, 1, 0, 1}, Rgb(255, 255, 0), 0},  // drawn again: itself, not the old copy
      {false, {}, Rgb(255, 255, 0), 1},           // the copy follows the redraw
      {true, {1, 0, 0, 1}, Rgb(255, 0, 0), 0},
      {false, {}, Rgb(255, 0, 0), 1},
  };
  const bool copies = GraphicsDevice::samplesTargetCopies();
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(testing::Message() << "frame " << i);
    ++Time::frameCount;
    offscreen->SetEnabled(s.drawn);
    if (s.drawn) offscreen->backgroundColor = s.background;
    const long long before = RenderTexture::sampleCopiesMade();
    EXPECT_TRUE(Near(Frame()->GetPixel32(30, 30), s.want));
    if (copies) {
      EXPECT_EQ(RenderTexture::sampleCopiesMade() - before, s.copies);
    }
  }
}

TEST_F(HeadlessTest, CameraConvertsBetweenScreenAndWorld) {
  auto* cam = PixelCamera(Color::black());
  Vector3 world = cam->ScreenToWorldPoint({16, 12, 10});
  EXPECT_FLOAT_EQ(world.x, 16);
  EXPECT_FLOAT_EQ(world.y, 12);
  EXPECT_FLOAT_EQ(world.z, 0);
  Vector3 screen = cam->WorldToScreenPoint({40, 30, 0});
  EXPECT_FLOAT_EQ(screen.x, 40);
  EXPECT_FLOAT_EQ(screen.y, 30);
  EXPECT_FLOAT_EQ(screen.z, 10);
}

// The interface's drawing point: after every camera, in screen pixels from the bottom left.
TEST_F(HeadlessTest, OverlaysDrawTintedTexturesInScreenPixelsAfterTheCameras) {
  PixelCamera(Color::black());
  PlaceSprite(SolidTexture(kWidth, kHeight, {0, 0, 1}), {0, 0, 0});
  auto white = SolidTexture(2, 2, Color::white());
  std::vector<int> order;
  int late = Graphics::AddOverlay([&] { order.push_back(2); }, 5);
  int id = Graphics::AddOverlay([&] {
    order.push_back(1);
    Graphics::DrawTexture({4, 2, 10, 6}, white, {0, 0, 1, 1}, {1, 1, 0, 0.5f});
  });
  auto image = Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(Near(image->GetPixel32(4, 2), Rgb(128, 128, 128)));   // half yellow over blue
  EXPECT_TRUE(Near(image->GetPixel32(13, 7), Rgb(128, 128, 128)));
  EXPECT_TRUE(Near(image->GetPixel32(14, 7), Rgb(0, 0, 255)));
  EXPECT_TRUE(Near(image->GetPixel32(4, 8), Rgb(0, 0, 255)));
  Graphics::RemoveOverlay(id);
  Graphics::RemoveOverlay(late);
  EXPECT_TRUE(Near(Frame()->GetPixel32(4, 2), Rgb(0, 0, 255)));
}

// The screen is cleared once a frame: a screen camera clearing its colour stands for that
// clear; with any other first drawing (or none) the frame still starts from black.
TEST_F(HeadlessTest, EveryFrameStartsFromBlackWhateverDrawsFirstIntoTheScreen) {
  struct Case {
    CameraClearFlags flags;
    bool cameraOn;
    Color32 background;
  };
  const Case cases[] = {{CameraClearFlags::SolidColor, true, Rgb(255, 0, 0)},
                        {CameraClearFlags::Depth, true, Rgb(0, 0, 0)},
                        {CameraClearFlags::Nothing, true, Rgb(0, 0, 0)},
                        {CameraClearFlags::SolidColor, false, Rgb(0, 0, 0)}};
  auto* cam = PixelCamera({1, 0, 0, 1});
  PlaceSprite(SolidTexture(4, 4, {0, 0, 1}), {10, 10, 0});
  for (const Case& c : cases) {
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 1, 0, 1};
    cam->SetEnabled(true);
    Frame();  // the screen is green now
    cam->clearFlags = c.flags;
    cam->backgroundColor = {1, 0, 0, 1};
    cam->SetEnabled(c.cameraOn);
    auto image = Frame();
    EXPECT_TRUE(Near(image->GetPixel32(0, 0), c.background)) << static_cast<int>(c.flags) << c.cameraOn;
    EXPECT_TRUE(Near(image->GetPixel32(11, 11), c.cameraOn ? Rgb(0, 0, 255) : Rgb(0, 0, 0)));
  }
}

// Submits a mesh for the frame before culling, and draws one at once after rendering.
class MeshDrawer : public Behaviour {
 public:
  std::shared_ptr<Mesh> mesh = QuadMesh(8, 8);
  std::shared_ptr<Material> red = std::make_shared<Material>(Shader::Find("Sprites/Default"));
  Material green{Shader::Find("Sprites/Default")};
  bool submit = true;
  void OnPreCull() override {
    red->SetColor({1, 0, 0, 1});
    if (submit) Graphics::DrawMesh(mesh, Matrix4x4::Translate({10, 10, 0}), red, 0);
  }
  void OnPostRender() override {
    green.SetColor({0, 1, 0, 1});
    green.SetPass(0);
    Graphics::DrawMeshNow(*mesh, Matrix4x4::Translate({30, 10, 0}));
  }
};

TEST_F(HeadlessTest, DrawMeshLastsOneFrameAndDrawMeshNowUsesTheCurrentPass) {
  auto* drawer = PixelCamera(Color::black())->gameObject()->AddComponent<MeshDrawer>();
  auto image = Frame();
  EXPECT_TRUE(Near(image->GetPixel32(12, 12), Rgb(255, 0, 0)));
  EXPECT_TRUE(Near(image->GetPixel32(32, 12), Rgb(0, 255, 0)));
  EXPECT_TRUE(Near(image->GetPixel32(20, 12), Rgb(0, 0, 0)));
  drawer->submit = false;
  EXPECT_TRUE(Near(Frame()->GetPixel32(12, 12), Rgb(0, 0, 0)));
}

// A material's stand-in over the clear (what it leaves over that colour, written without
// reading the target) is drawn only for a mesh that comes first after its camera cleared the
// target to that very colour; the material hears whenever it came first over a solid clear.
TEST_F(HeadlessTest, AMeshFirstOverTheClearOfItsStandInsColourIsDrawnByTheStandIn) {
  const Color clear{0.2f, 0.4f, 0.6f, 1};
  struct Case {
    const char* what;
    Color standInColour;
    bool spriteBelow;
    CameraClearFlags clearFlags;
    bool drawnByStandIn, heardFirst;
  };
  const Case cases[] = {
      {"first over its colour", clear, false, CameraClearFlags::SolidColor, true, true},
      {"first over another colour", {0.2f, 0.4f, 0.5f, 1}, false, CameraClearFlags::SolidColor, false, true},
      {"a sprite drawn before it", clear, true, CameraClearFlags::SolidColor, false, false},
      {"no clear", clear, false, CameraClearFlags::Nothing, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Clear();
    PixelCamera(clear)->clearFlags = c.clearFlags;
    auto* quad = GameObject::Create("Quad");
    quad->transform()->SetPosition({0, 0, 0});
    quad->AddComponent<MeshFilter>()->sharedMesh = QuadMesh(kWidth, kHeight);
    auto* renderer = quad->AddComponent<MeshRenderer>();
    renderer->sharedMaterial = std::make_shared<Material>(Shader::Find("Sprites/Default"));
    renderer->sharedMaterial->mainTexture = SolidTexture(2, 2, {1, 0, 0, 1});
    renderer->sharedMaterial->overClearStandIn = std::make_shared<Material>(Shader::Find("Sprites/Default"));
    renderer->sharedMaterial->overClearStandIn->mainTexture = SolidTexture(2, 2, {0, 1, 0, 1});
    renderer->sharedMaterial->overClearColour = c.standInColour;
    if (c.spriteBelow) PlaceSprite(SolidTexture(2, 2, {0, 0, 1, 1}), {1, 1, 0})->sortingOrder = -1;

    EXPECT_TRUE(Near(Frame()->GetPixel32(30, 30), c.drawnByStandIn ? Rgb(0, 255, 0) : Rgb(255, 0, 0)));
    const Material& material = *renderer->sharedMaterial;
    EXPECT_EQ(material.firstOverClearFrame == Graphics::renderFrameIndex(), c.heardFirst);
    if (c.heardFirst) {
      EXPECT_EQ(material.firstOverClearColour, clear);
    }
  }
}

}  // namespace
}  // namespace render_test
