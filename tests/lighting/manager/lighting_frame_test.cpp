/*
 * Runs whole lighting frames headlessly and reads the screen back to check how the darkness, the
 * lights and the overlay combine. A manager makes one light map buffer for the game camera, each
 * visible light adds its own buffer to that map, and an overlay multiplies the map over the scene.
 * The tests set the static settings in Lighting2D, run one or more frames, then compare pixels,
 * frame counters and object lifetimes. Settings, the buffer list, the overlay list and the manager
 * instance are all shared static state, so a frame has to run before a changed setting shows. The
 * last tests check how lighting materials are loaded, rebuilt and paired with their pictures.
 */
#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_buffer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/buffer/lighting_main_buffer_2d.h"
#include "lighting/debug/lighting_debug_overlay.h"
#include "lighting/manager/lighting_material.h"
#include "lighting/pipeline/buffer_lighting_source_renderer.h"
#include "lighting/render/lighting2d_render.h"
#include "lighting/render/on_render_mode.h"
#include "engine/render/render_fixture.h"
#include "lighting/source/light_fixture.h"

namespace light_test {
namespace {

using engine::Color32;
using render_test::Near;
using engine::LogCapture;
using engine::Texture2D;

// The lighting frame on a 64 × 48 screen whose camera maps one world unit to one pixel, over a
// solid background sprite below the overlay's sorting slot.
class LightingFrameTest : public LightTest {
 protected:
  // An orthographic size of 24 is half the view's height, so 48 units fill 48 pixels and a camera
  // at (32, 24) puts world point (x, y) on pixel (x, y). The light positions and expected pixels
  // in the tests rely on this mapping.
  void SetUp() override {
    LightTest::SetUp();
    camera_ = MainCamera({32, 24, -10}, 24);
    Background({200, 100, 50, 255}, -10);
  }

  // With one pixel per unit and a centred pivot at (32, 24), the sprite fills the screen exactly.
  // Tests call this again with a higher order to cover the orange base: white at -5 still lies
  // under the overlay, so its pixels show the light's own value.
  static engine::SpriteRenderer* Background(Color32 colour, int order) {
    auto texture = std::make_shared<Texture2D>(64, 48);
    std::vector<Color32> pixels(64 * 48, colour);
    texture->SetPixels32(pixels);
    texture->Apply();
    GameObject* go = GameObject::Create("Background");
    go->transform()->SetPosition({32, 24, 0});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprite::Create(texture, {0, 0, 64, 48}, {0.5f, 0.5f}, 1);
    renderer->sortingOrder = order;
    return renderer;
  }

  // Reads back the last image drawn, so a frame must have run since the change under test. Row 0
  // is the bottom of the screen.
  static Color32 Pixel(int x, int y) { return engine::ScreenBuffer::ReadPixels()->GetPixel32(x, y); }
  // The pointer does not own the buffer. Switching HDR or losing the camera destroys the buffer,
  // so fetch it again after such a frame, or hold it in a Ref that reads as false once it is gone.
  static LightingMainBuffer2D* MainBuffer() {
    return LightingMainBuffer2D::All().empty() ? nullptr : LightingMainBuffer2D::All().front();
  }
  // The overlay's renderer belongs to an entry of a static list, which is empty until a main
  // buffer has made its overlay. It may be present but disabled, so tests check both the pointer
  // and enabled().
  static engine::MeshRenderer* OverlayRenderer() {
    return OnRenderMode::list.empty() ? nullptr : OnRenderMode::list.front()->meshRenderer.get();
  }

  engine::Camera* camera_ = nullptr;
};

// The multiply works per channel: 200 x 0.5 = 100, 100 x 0.25 = 25 and 50 x 1 = 50. The three
// modes must give the same image although they draw the overlay at different moments.
TEST_F(LightingFrameTest, WithoutLightsTheImageIsMultipliedByTheDarknessColourInEveryOverlayMode) {
  Lighting2D::commonSettings.darknessColor = {0.5f, 0.25f, 1, 1};
  LightingManager2D::Get();
  for (auto mode : {RenderingMode::OnRender, RenderingMode::OnPreRender, RenderingMode::OnPostRender}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Lighting2D::renderingMode = mode;
    LightingDebug::Reset();
    // A frame's counts are closed one frame late, so after the reset two frames are needed before
    // lastFrame describes a full frame in the mode being tested.
    RunFrames(2);
    EXPECT_TRUE(Near(Pixel(10, 10), {100, 25, 50, 255}));
    EXPECT_TRUE(Near(Pixel(60, 40), {100, 25, 50, 255}));
    EXPECT_EQ(LightingDebug::lastFrame.counts[1], 1) << "one light map drawn a frame";
    // The overlay mesh is drawn by its renderer in OnRender mode and adds nothing to this counter;
    // the other two modes draw it by one explicit call a frame.
    EXPECT_EQ(LightingDebug::lastFrame.counts[2], mode == RenderingMode::OnRender ? 0 : 1);
  }
  // Only the overlay's own mode keeps its renderer.
  ASSERT_NE(OverlayRenderer(), nullptr);
  // The loop ends in OnPostRender mode, so the renderer used by the OnRender mode must be off by
  // now, or the darkness would be multiplied in twice.
  EXPECT_FALSE(OverlayRenderer()->enabled());
}

TEST_F(LightingFrameTest, TheSpritesAboveTheOverlaysSlotStayUnlit) {
  Background({255, 255, 255, 255}, 5);
  LightingManager2D::Get();
  RunFrames(2);
  // The first background (order -10) is covered by the white one (order 5), drawn after the
  // overlay (order 0): the darkness does not reach it.
  EXPECT_TRUE(Near(Pixel(32, 24), {255, 255, 255, 255}));
}

// Goes off, on and off again, because the buffer is switched rather than destroyed: its component,
// its camera and the overlay's renderer all have to follow the setting both ways.
TEST_F(LightingFrameTest, WithTheDarknessBufferOffTheImageIsUnlit) {
  Lighting2D::commonSettings.darknessBuffer = false;
  LightingManager2D::Get();
  RunFrames(2);
  EXPECT_TRUE(Near(Pixel(32, 24), {200, 100, 50, 255}));
  ASSERT_NE(MainBuffer(), nullptr);
  EXPECT_FALSE(MainBuffer()->enabled());
  EXPECT_FALSE(MainBuffer()->bufferCamera->enabled());
  EXPECT_EQ(LightingDebug::lastFrame.counts[1], 0) << "no light map drawn";

  Lighting2D::commonSettings.darknessBuffer = true;
  RunFrames(1);
  // With no lights and the darkness colour left at its default, the multiply gives black, which
  // shows that the overlay is back after a single frame.
  EXPECT_TRUE(Near(Pixel(32, 24), {0, 0, 0, 255}));
  EXPECT_EQ(LightingMainBuffer2D::All().size(), 1u) << "the switched-off buffer came back, no second one";
  ASSERT_NE(OverlayRenderer(), nullptr);
  EXPECT_TRUE(OverlayRenderer()->enabled());

  Lighting2D::commonSettings.darknessBuffer = false;
  RunFrames(1);
  EXPECT_FALSE(OverlayRenderer()->enabled());
  EXPECT_TRUE(Near(Pixel(32, 24), {200, 100, 50, 255}));
}

// Unlike a change of settings, this flag sits on the manager itself. One frame is enough in each
// direction, and the buffer stays in the list, disabled, while the flag is set.
TEST_F(LightingFrameTest, DisableEngineSwitchesTheFrameOffForAsLongAsItIsSet) {
  LightingManager2D* manager = LightingManager2D::Get();
  RunFrames(1);
  manager->disableEngine = true;
  RunFrames(1);
  EXPECT_TRUE(Near(Pixel(32, 24), {200, 100, 50, 255}));
  EXPECT_FALSE(MainBuffer()->enabled());
  EXPECT_FALSE(OverlayRenderer()->enabled());
  manager->disableEngine = false;
  RunFrames(1);
  EXPECT_TRUE(Near(Pixel(32, 24), {0, 0, 0, 255}));
}

TEST_F(LightingFrameTest, TheLightMapFollowsTheScaledScreenAndIsRecreatedOnAHeightChange) {
  ASSERT_TRUE(engine::GraphicsDevice::InitHeadless(1920, 1080));
  Lighting2D::commonSettings.lightingResolution = 0.5f;
  // Update alone creates the buffer and its texture; no frame is rendered here. Half of 1920 x
  // 1080 gives 960 x 540.
  LightingManager2D::Get()->Update();
  LightingMainBuffer2D* buffer = MainBuffer();
  ASSERT_NE(buffer, nullptr);
  ASSERT_NE(buffer->renderTexture, nullptr);
  EXPECT_EQ(buffer->renderTexture->width(), 960);
  EXPECT_EQ(buffer->renderTexture->height(), 540);
  EXPECT_EQ(buffer->screenWidth, 960);
  EXPECT_EQ(buffer->gameObject()->name, "Camera Buffer");
  EXPECT_EQ(buffer->gameObject()->layer, LightingManager2D::lightingLayer);
  EXPECT_EQ(buffer->gameObject()->transform()->parent(), LightingManager2D::Get()->transform());

  // A Ref made from the raw pointer watches the texture without keeping it alive. A copied
  // shared_ptr would hold the old light map and make the release check below fail.
  engine::Ref<engine::Texture> old(buffer->renderTexture.get());
  // The width stays at 1920, so the height alone has to trigger the new texture: 1000 x 0.5 = 500.
  // Comparing widths only would leave a light map of the wrong shape.
  ASSERT_TRUE(engine::GraphicsDevice::InitHeadless(1920, 1000));
  buffer->LateUpdate();
  EXPECT_EQ(buffer->renderTexture->width(), 960);
  EXPECT_EQ(buffer->renderTexture->height(), 500);
  EXPECT_FALSE(old) << "the old light map is released, not left behind";
  // The camera and the overlay's material each hold the texture too. Both must move to the new
  // one, or one would go on using the old light map and keep it from being released.
  EXPECT_EQ(buffer->bufferCamera->targetTexture, buffer->renderTexture);
  ASSERT_NE(buffer->GetMaterial(), nullptr);
  EXPECT_EQ(buffer->GetMaterial()->mainTexture, buffer->renderTexture) << "the overlay shows the new light map";

  buffer->LateUpdate();
  // One texture for each of the two sizes makes 2; the second LateUpdate at the same size must not
  // add a third.
  EXPECT_EQ(LightingDebug::NewRenderTextures, 2) << "an unchanged size makes no new texture";
}

TEST_F(LightingFrameTest, ALightMapBelowOnePixelIsNotMadeAndNothingDarkensTheScreen) {
  LightingManager2D::Get();
  RunFrames(1);
  LightingMainBuffer2D* buffer = MainBuffer();
  // A resolution that is not a positive number gives no light map either.
  for (float resolution : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(resolution);
    // Each round first returns to a full light map, so that the bad resolution has a real texture
    // to drop. Without this the later rounds would start from the empty state left by the round
    // before.
    Lighting2D::commonSettings.lightingResolution = 1;
    RunFrames(1);
    // NaN compares false with everything, so a check written as "resolution <= 0" would let it
    // through. The code under test has to ask for a size that is positive.
    Lighting2D::commonSettings.lightingResolution = resolution;
    RunFrames(2);
    EXPECT_EQ(buffer->renderTexture, nullptr);
    EXPECT_FALSE(buffer->bufferCamera->enabled());
    EXPECT_TRUE(Near(Pixel(32, 24), {200, 100, 50, 255})) << "no stale light map is laid over the image";
  }

  // Having no light map is not a final state: a valid resolution brings back the texture, the
  // camera and the darkness on the same buffer component.
  Lighting2D::commonSettings.lightingResolution = 1;
  RunFrames(2);
  ASSERT_NE(buffer->renderTexture, nullptr);
  EXPECT_TRUE(buffer->bufferCamera->enabled());
  EXPECT_TRUE(Near(Pixel(32, 24), {0, 0, 0, 255}));
}

// The overlay quad covers the view with a pixel of margin; a screen without area (a minimised
// window) has none, and the passes that need it skip that frame.
TEST_F(LightingFrameTest, TheOverlaySizeHasAPixelOfMarginAndNoneWithoutAScreen) {
  // The sizes are half extents, like the camera's size of 24. Here x = 24 x 64/48 x 65/64 = 32.5
  // and y = 24 x 49/48 = 24.5, so the full quad is 65 x 49 for a 64 x 48 view.
  const auto size = Lighting2DRender::GetSize(*camera_, 64, 48);
  ASSERT_TRUE(size);
  EXPECT_FLOAT_EQ(size->x, 24 * (64.0f / 48) * (65.0f / 64));
  EXPECT_FLOAT_EQ(size->y, 24 * (49.0f / 48));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Either side being zero, negative or NaN must give no size, since the formula divides by both
  // the width and the height.
  const std::pair<float, float> empty[] = {{0, 48}, {64, 0}, {0, 0}, {-64, 48}, {nan, 48}};
  for (auto [w, h] : empty) EXPECT_FALSE(Lighting2DRender::GetSize(*camera_, w, h)) << w << " x " << h;
}

// HDR changes the texture format and the shaders together, so the old buffers cannot be reused.
// The test follows the change through the main buffer, the manager's materials, the overlay and
// the light's own buffer.
TEST_F(LightingFrameTest, SwitchingHdrRenamesTheBufferSwapsTheMaterialsAndRebuildsTheLightBuffers) {
  LightingSource2D* light = Light({32, 24, 0}, 8);
  LightingManager2D* manager = LightingManager2D::Get();
  RunFrames(2);
  ASSERT_TRUE(light->buffer);
  // Both old buffers are held by Refs, which read as false after destruction, so the checks below
  // can tell a rebuilt buffer from one that was only renamed.
  engine::Ref<LightingBuffer2D> oldLightBuffer = light->buffer;
  engine::Ref<LightingMainBuffer2D> oldMainBuffer(MainBuffer());
  EXPECT_EQ(manager->materials.GetMultiply()->shader->name, "Legacy Shaders/Particles/Multiply");

  Lighting2D::commonSettings.hdr = true;
  RunFrames(2);
  EXPECT_FALSE(oldMainBuffer);
  EXPECT_FALSE(oldLightBuffer);
  ASSERT_NE(MainBuffer(), nullptr);
  EXPECT_EQ(MainBuffer()->gameObject()->name, "HDR Camera Buffer");
  EXPECT_TRUE(MainBuffer()->renderTexture->isHDR());
  EXPECT_EQ(MainBuffer()->GetMaterial()->shader->name, "Diziva2D/Multiply HDR");
  EXPECT_EQ(manager->materials.GetMultiply()->shader->name, "Diziva2D/Multiply HDR");
  EXPECT_EQ(manager->materials.GetShadowBlur()->shader->name, "Diziva2D/Multiply HDR");
  // The overlay must show the new buffer's material; one left over from before the switch would
  // point at the old light map.
  EXPECT_EQ(OverlayRenderer()->sharedMaterial, MainBuffer()->GetMaterial());
  ASSERT_TRUE(light->buffer) << "the light took a new buffer";
  EXPECT_TRUE(light->buffer->renderTexture->isHDR());
  EXPECT_EQ(LightingMainBuffer2D::All().size(), 1u);
}

// A tint of 0.5 comes out above 230 on white, so the light is drawn at about twice its tint. The
// left light stays bright with a colour alpha of 0, while a lightAlpha of 0.5 halves the right
// one.
TEST_F(LightingFrameTest, EachVisibleLightAddsItsBufferTintedWithItsColourAtItsAlpha) {
  Background({255, 255, 255, 255}, -5);
  LightingSource2D* left = Light({16, 24, 0}, 8, "Left");
  LightingSource2D* right = Light({48, 24, 0}, 8, "Right");
  Light({500, 24, 0}, 8, "Far away");
  left->lightColor = {0.5f, 0.5f, 0.5f, 0};  // the colour's own alpha plays no part
  right->lightColor = {0.5f, 0.5f, 0.5f, 1};
  right->lightAlpha = 0.5f;
  LightingManager2D::Get();
  RunFrames(3);
  const int leftCentre = Pixel(16, 24).r, rightCentre = Pixel(48, 24).r;
  EXPECT_GT(leftCentre, 230);
  EXPECT_NEAR(rightCentre, leftCentre / 2, 12) << "half the alpha, half the light";
  // Pixel (32, 2) is about 27 units from both near lights, well beyond their size of 8.
  EXPECT_TRUE(Near(Pixel(32, 2), {0, 0, 0, 255})) << "outside every light: the darkness";
  EXPECT_EQ(LightingDebug::lastFrame.counts[1], 1);
}

// Marks the order in which cameras render.
struct RenderProbe : engine::Behaviour {
  // The list is static and shared by every probe, so it also collects names from earlier frames.
  // Clear it just before the frame to be measured.
  static inline std::vector<std::string> order;
  void OnPreCull() override { order.push_back(gameObject()->name); }
};

TEST_F(LightingFrameTest, LightBuffersThenLightMapsThenTheGameCameraWhateverTheEnablingOrder) {
  LightingSource2D* light = Light({32, 24, 0}, 8);
  LightingManager2D::Get();
  RunFrames(2);
  ASSERT_TRUE(light->buffer);
  light->buffer->gameObject()->AddComponent<RenderProbe>();
  MainBuffer()->gameObject()->AddComponent<RenderProbe>();
  camera_->gameObject()->AddComponent<RenderProbe>();
  // The game camera and the light map's camera are switched on again after the light buffer's.
  camera_->SetEnabled(false);
  camera_->SetEnabled(true);
  // The light map's camera is switched on last, after the game camera. If the order of enabling
  // decided, the game camera would render before the light map it shows; the expected order must
  // therefore come from elsewhere.
  MainBuffer()->bufferCamera->SetEnabled(false);
  MainBuffer()->bufferCamera->SetEnabled(true);
  light->transform()->SetPosition({33, 24, 0});  // the light's buffer is drawn again this frame
  RenderProbe::order.clear();
  RunFrames(1);
  // Exactly three entries also means that no camera rendered twice. Had the light not moved, its
  // kept buffer would not be drawn again and its entry would be missing.
  ASSERT_EQ(RenderProbe::order.size(), 3u);
  EXPECT_EQ(RenderProbe::order[0], light->buffer->gameObject()->name);
  EXPECT_EQ(RenderProbe::order[1], "Camera Buffer");
  EXPECT_EQ(RenderProbe::order[2], "Main Camera");
}

// Changes a light in its Update; the image of that same frame shows it.
struct Recolour : engine::Behaviour {
  engine::Ref<LightingSource2D> light;
  int frame = 0;
  void Update() override {
    // The counter goes up before the comparison, so the change comes in the third Update: the
    // first two frames stay red and the third turns green.
    if (++frame == 3) light->lightColor = {0, 0.5f, 0, 1};
  }
};

TEST_F(LightingFrameTest, AChangeMadeInUpdateShowsInThatFramesImage) {
  Background({255, 255, 255, 255}, -5);
  LightingSource2D* light = Light({32, 24, 0}, 8);
  light->lightColor = {0.5f, 0, 0, 1};
  LightingManager2D::Get();
  // The component is added after the manager, so a manager that copied the light's colour during
  // its own Update could miss the change and show it a frame late.
  GameObject::Create("Recolour")->AddComponent<Recolour>()->light = light;
  RunFrames(2);
  EXPECT_GT(Pixel(32, 24).r, 200);
  RunFrames(1);
  EXPECT_LT(Pixel(32, 24).r, 20);
  EXPECT_GT(Pixel(32, 24).g, 200);
}

TEST_F(LightingFrameTest, AMissingCameraIsReportedAndGetsNoLightMap) {
  // Without its tag the camera is no longer found as the main camera, though it still exists and
  // draws. The report comes once a frame, hence 3 in three frames.
  camera_->gameObject()->tag = "Untagged";
  LogCapture log;
  LightingManager2D::Get();
  RunFrames(3);
  EXPECT_EQ(log.CountContaining("Diziva 2D: Camera is Missing"), 3);
  EXPECT_TRUE(LightingMainBuffer2D::All().empty()) << "nothing is made and destroyed every frame";
  // Asking directly with a null camera must return nothing and leave the list empty, rather than
  // create a buffer that the next frame would have to destroy.
  EXPECT_EQ(LightingMainBuffer2D::Get(nullptr), nullptr);
  EXPECT_FALSE(Lighting2DRender::IsReady(nullptr));
  EXPECT_TRUE(LightingMainBuffer2D::All().empty());
}

TEST_F(LightingFrameTest, AMainBufferWhoseCameraIsGoneDestroysItselfWithAWarning) {
  LightingManager2D* manager = LightingManager2D::Get();
  // A custom camera is named in the settings directly instead of being looked up by tag, so
  // destroying it leaves the settings and the buffer both pointing at a dead camera.
  manager->cameraSettings[0].cameraType = CameraSettings::CameraType::Custom;
  manager->cameraSettings[0].customCamera = camera_;
  RunFrames(1);
  engine::Ref<LightingMainBuffer2D> buffer(MainBuffer());
  ASSERT_TRUE(buffer);
  LogCapture log;
  engine::Object::DestroyImmediate(camera_->gameObject());
  RunFrames(1);
  EXPECT_FALSE(buffer);
  EXPECT_GE(log.CountContaining("Diziva 2D: Camera is Missing"), 1);
  // The overlay list is static, so an entry that outlived its buffer would still be found by later
  // frames and tests.
  EXPECT_TRUE(OnRenderMode::list.empty()) << "the overlay went with its buffer";
}

TEST_F(LightingFrameTest, ASecondManagerReplacesTheFirst) {
  LightingManager2D* first = LightingManager2D::Get();
  engine::Ref<GameObject> firstObject(first->gameObject());
  LogCapture log;
  LightingManager2D* second = GameObject::Create("Second")->AddComponent<LightingManager2D>();
  EXPECT_EQ(LightingManager2D::instance.get(), second);
  EXPECT_EQ(log.CountContaining("Diziva2D: Lighting Manager duplicate was found, old instance destroyed."), 1);
  // The new manager takes over as soon as it is added, but the old object is checked after a
  // frame, when its destruction has been carried out.
  RunFrames(1);
  EXPECT_FALSE(firstObject);
  EXPECT_EQ(engine::FindObjectsOfType<LightingManager2D>().size(), 1u);
  engine::World::Clear();
  EXPECT_FALSE(LightingManager2D::instance) << "the instance reads as none after the scene is gone";
}

TEST_F(LightingFrameTest, F3OrLeftControlShiftAndLToggleTheDebugOverlay) {
  using engine::Input;
  using engine::InputEvent;
  using engine::KeyCode;
  auto key = [](KeyCode k, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    return e;
  };
  LightingManager2D* manager = LightingManager2D::Get();
  // Feeds one frame of input to the manager without rendering. Events must be applied between
  // BeginFrame and Update to count as pressed in that frame. A key stays down until its KeyUp, so
  // an empty list means "still held".
  auto frame = [&](std::initializer_list<InputEvent> events) {
    Input::BeginFrame();
    for (const auto& e : events) Input::Apply(e);
    manager->Update();
    Input::EndFrame(0.02f);
  };
  frame({key(KeyCode::L, true)});
  EXPECT_FALSE(manager->debug) << "L alone does nothing";
  // L is released as the modifiers go down, so the next press of L is a fresh one made with both
  // already held.
  frame({key(KeyCode::L, false), key(KeyCode::LeftControl, true), key(KeyCode::LeftShift, true)});
  EXPECT_FALSE(manager->debug);
  frame({key(KeyCode::L, true)});
  EXPECT_TRUE(manager->debug);
  EXPECT_TRUE(LightingDebugOverlay::visible());
  frame({});
  EXPECT_TRUE(manager->debug) << "held, L toggles once";
  frame({key(KeyCode::L, false)});
  frame({key(KeyCode::L, true)});
  EXPECT_FALSE(manager->debug);
  EXPECT_FALSE(LightingDebugOverlay::visible());
  frame({key(KeyCode::L, false), key(KeyCode::LeftControl, false), key(KeyCode::LeftShift, false)});
  frame({key(KeyCode::F3, true)});
  EXPECT_TRUE(manager->debug);
  frame({});
  EXPECT_TRUE(manager->debug) << "held, F3 toggles once";
  frame({key(KeyCode::F3, false)});
  frame({key(KeyCode::F3, true)});
  EXPECT_FALSE(manager->debug);
  // Input state is static and F3 is still down here; without the reset the next test would start
  // with a held key.
  Input::Reset();
}

TEST_F(LightingFrameTest, TheDebugOverlayShowsWholeFramesOfEveryCounter) {
  LightingManager2D* manager = LightingManager2D::Get();
  manager->debug = true;
  RunFrames(3);
  EXPECT_EQ(LightingDebug::frames, 3);
  EXPECT_EQ(LightingDebug::lastFrame.counts[1], 1);
  // Three frames have started but two are closed, each with one light map, so the total is 2.
  EXPECT_EQ(LightingDebug::total.counts[1], 2) << "the frame now running is not in the total yet";
  EXPECT_GT(LightingDebug::lastFrame.cpuTime, 0);
  // The panel darkens the top-left corner of the image.
  EXPECT_LT(Pixel(4, 44).r, 20);
  engine::Object::DestroyImmediate(manager->gameObject());
  EXPECT_FALSE(LightingDebugOverlay::visible()) << "the overlay leaves with its manager";
}

// A row along the bottom of the screen: the light map, then each light buffer in use, copied
// from their textures; nothing of it while the overlay is hidden.
TEST_F(LightingFrameTest, TheDebugOverlayShowsThumbnailsOfTheLightMapAndTheBuffersInUse) {
  Lighting2D::commonSettings.darknessColor = {0.5f, 0.5f, 0.5f, 1};
  LightingSource2D* light = Light({60, 40, 0}, 6);  // in the far corner, away from the row
  LightingManager2D* manager = LightingManager2D::Get();
  RunFrames(2);
  // 48 pixels high: thumbnails 16 high from (3, 7.8) (above the bottom tenth), 2 apart; the
  // 64 × 48 light map 21 wide.
  const Color32 underMap = Pixel(13, 11);
  EXPECT_TRUE(Near(underMap, {100, 50, 25, 255}));
  manager->debug = true;
  RunFrames(1);
  EXPECT_TRUE(Near(Pixel(13, 11), {128, 128, 128, 255})) << "the light map's darkness";
  // The second thumbnail starts at 3 + 21 + 2 = 26 and is 16 wide, so its middle is x = 34. It
  // shows the buffer's raw texture, not the multiplied scene.
  EXPECT_TRUE(Near(Pixel(34, 15), {255, 255, 255, 255})) << "the middle of the light's buffer";
  light->SetEnabled(false);
  RunFrames(1);
  EXPECT_LT(Pixel(34, 15).r, 128) << "a free buffer is not shown (the scene under the counters' panel)";
  manager->debug = false;
  RunFrames(1);
  EXPECT_EQ(Pixel(13, 11), underMap);
}

TEST_F(LightingFrameTest, TheScriptablePipelinePutsEachLightOnAFreeSceneQuad) {
  Lighting2D::renderingPipeline = RenderingPipeline::Scriptable;
  LightingSource2D* light = Light({40, 20, 0}, 6);
  light->lightColor = {0.25f, 0.5f, 1, 0};
  light->lightAlpha = 0.8f;
  Light({45, 30, 0}, 6, "Second");
  Light({10, 10, 0}, 6, "Third, with no quad left");
  std::vector<BufferLightingSourceRenderer*> quads;
  for (int i = 0; i < 2; ++i) quads.push_back(GameObject::Create("Quad")->AddComponent<BufferLightingSourceRenderer>());
  LightingManager2D::Get();
  RunFrames(2);
  EXPECT_FALSE(quads[0]->free);
  EXPECT_FALSE(quads[1]->free);
  // The quad is placed relative to the camera at (32, 24): 40 - 32 = 8 and 20 - 24 = -4. Its scale
  // is the light's size.
  EXPECT_EQ(quads[0]->transform()->localPosition(), engine::Vector3(8, -4, 0));
  EXPECT_EQ(quads[0]->transform()->localScale(), engine::Vector3(6, 6, 1));
  engine::MeshRenderer* renderer = quads[0]->GetMeshRenderer();
  EXPECT_TRUE(renderer->enabled());
  EXPECT_EQ(renderer->sharedMaterial->mainTexture, light->buffer->renderTexture);
  // The tint's alpha is half of lightAlpha, 0.8 / 2 = 0.4; the 0 in the light colour's own alpha
  // is not used.
  EXPECT_EQ(renderer->sharedMaterial->GetColor("_TintColor"), engine::Color(0.25f, 0.5f, 1, 0.4f));
  // The texture and tint are set on the material, so a shared one would make both quads show
  // whichever light was written last.
  EXPECT_NE(renderer->sharedMaterial, quads[1]->GetMeshRenderer()->sharedMaterial) << "each quad its own material";
  EXPECT_EQ(LightingDebug::lastFrame.counts[1], 0) << "no after-render light map drawing";
  // Leaving the scriptable pipeline must hide the quads within a frame, or the lights would be
  // drawn both by them and in the light map.
  Lighting2D::renderingPipeline = RenderingPipeline::Standard;
  RunFrames(1);
  EXPECT_FALSE(renderer->enabled());
}

// A shader that is not there: one error per load, silent retries.
TEST(LightingMaterialTest, AMissingShaderIsReportedOncePerLoad) {
  LogCapture log;
  auto material = LightingMaterial::Load("Diziva2D/Nowhere");
  EXPECT_EQ(material->path, "Diziva2D/Nowhere");
  // Load already tried the shader and logged the error. Get tries again and returns null quietly,
  // so a caller drawing every frame does not flood the log; a second Load reports once more.
  EXPECT_EQ(material->Get(), nullptr);
  EXPECT_EQ(material->Get(), nullptr);
  EXPECT_EQ(log.CountContaining("Diziva: Shader Not Found 'Diziva2D/Nowhere'"), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  LightingMaterial::Load("Diziva2D/Nowhere");
  EXPECT_EQ(log.CountContaining("Diziva: Shader Not Found 'Diziva2D/Nowhere'"), 2);
}

TEST(LightingMaterialTest, ALostMaterialIsRebuiltWithItsTexture) {
  auto material = LightingMaterial::Load("Legacy Shaders/Particles/Additive");
  auto texture = std::make_shared<Texture2D>(2, 2);
  material->SetTexture(texture);
  ASSERT_NE(material->Get(), nullptr);
  EXPECT_EQ(material->Get()->mainTexture, texture);
  LogCapture log;
  // This destroys the engine object while the wrapper still holds its pointer, so Get has to test
  // whether the material is alive, not just whether the pointer is null.
  engine::Object::DestroyImmediate(material->Get().get());
  const auto& rebuilt = material->Get();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->mainTexture, texture);
  EXPECT_EQ(log.CountContaining("Diziva: Reloading Material 'Legacy Shaders/Particles/Additive'"), 1);
  // Once rebuilt, the material is kept: another Get must not reload it or log again.
  material->Get();
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(LightingFrameTest, TheMaterialSetUsesTheNamedShadersAndPictures) {
  LightingManager2DMaterials& m = LightingManager2D::Get()->materials;
  // Four entries share the Multiply shader but carry different pictures, so the shader name alone
  // does not tell them apart; the texture checks below do.
  const std::pair<engine::Material*, const char*> shaders[] = {
      {m.GetAdditive(), "Legacy Shaders/Particles/Additive"},
      {m.GetMultiply(), "Legacy Shaders/Particles/Multiply"},
      {m.GetOcclusionEdge(), "Legacy Shaders/Particles/Multiply"},
      {m.GetOcclusionBlur(), "Legacy Shaders/Particles/Multiply"},
      {m.GetShadowBlur(), "Legacy Shaders/Particles/Multiply"},
      {m.GetWhiteSprite(), "Diziva2D/SpriteWhite"},
      {m.GetBlackSprite(), "Diziva2D/SpriteBlack"},
      {m.GetAtlasMaterial(), "Legacy Shaders/Particles/Alpha Blended"},
  };
  for (auto [material, shader] : shaders) {
    ASSERT_NE(material, nullptr) << shader;
    EXPECT_EQ(material->shader->name, shader);
  }
  EXPECT_EQ(m.GetShadowBlur()->mainTexture, engine::Resources::Load<Texture2D>("textures/shadowblur"));
  // The resource is loaded under exactly this spelling, so renaming the picture means changing the
  // name here and where the material set loads it.
  EXPECT_EQ(m.GetOcclusionBlur()->mainTexture, engine::Resources::Load<Texture2D>("textures/occlussionblur"));
  EXPECT_EQ(m.GetOcclusionEdge()->mainTexture, engine::Resources::Load<Texture2D>("textures/occlusionedge"));
  EXPECT_EQ(m.GetAtlasMaterial()->mainTexture, SpriteAtlasManager::GetAtlasPage()->GetTexture());
  ASSERT_NE(m.GetPenumbraSprite(), nullptr);
  EXPECT_EQ(m.GetPenumbraSprite(), engine::Resources::Load<engine::Sprite>("textures/penumbra"));
  EXPECT_NE(m.GetWhiteMaskSprite(), nullptr);
  EXPECT_NE(m.GetBlackMaskSprite(), nullptr);
  // Atlas copies are made at the atlas's next update.
  SpriteAtlasManager::Update();
  EXPECT_NE(m.GetAtlasPenumbraSprite(), nullptr);
  EXPECT_NE(m.GetAtlasWhiteMaskSprite(), nullptr);
  EXPECT_NE(m.GetAtlasBlackMaskSprite(), nullptr);
}

}  // namespace
}  // namespace light_test
