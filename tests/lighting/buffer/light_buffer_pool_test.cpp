/*
 * Checks how the pool, FBOManager, makes light buffers, hands them to lights and takes them back.
 * A typical test sets the static Lighting2D settings, creates a camera and lights, runs a frame so
 * that the lights receive buffers, and then reads the pool's total and free counts. Settings have
 * to be written before the step that uses them, such as FBOManager::Get() for a preload. Other
 * tests look at a buffer's camera and place in the scene, and at what is left once objects are
 * destroyed or the scene is cleared.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug.h"
#include "engine/render/render_texture.h"
#include "lighting/buffer/lighting_main_buffer_2d.h"
#include "lighting/source/light_fixture.h"

namespace light_test {
namespace {

using LightBufferPoolTest = LightTest;

TEST_F(LightBufferPoolTest, AFixedSizeOverridesWhatLightsAsk) {
  MainCamera();
  Lighting2D::lightingSourceSettings.fixedLightBufferSize = true;
  Lighting2D::lightingSourceSettings.fixedLightTextureSize = LightingSourceTextureSize::px512;
  // One request lies above the fixed 512 and one below it, so a light asking for more and a light
  // asking for less must both end up at 512.
  for (auto asked : {LightingSourceTextureSize::px2048, LightingSourceTextureSize::px128}) {
    Light()->textureSize = asked;
  }
  RunFrames(1);
  ASSERT_EQ(FBOManager::GetCount(), 2);
  for (LightingBuffer2D* buffer : FBOManager::GetList()) {
    EXPECT_EQ(buffer->textureSize, 512);
    EXPECT_EQ(buffer->renderTexture->width(), 512);
    EXPECT_EQ(buffer->renderTexture->height(), 512);
  }
}

TEST_F(LightBufferPoolTest, WithoutAFixedSizeEachLightGetsItsOwnAndFreeBuffersServeTheirSizeOnly) {
  MainCamera();
  Lighting2D::lightingSourceSettings.fixedLightBufferSize = false;
  LightingSource2D* small = Light({0, 0, 0}, 5, "Small");
  small->textureSize = LightingSourceTextureSize::px128;
  RunFrames(1);
  ASSERT_TRUE(small->buffer);
  EXPECT_EQ(small->buffer->textureSize, 128);
  // Switching the light off gives its 128 buffer back to the pool. The next light asks for 256,
  // which that free buffer cannot serve, so the pool grows to 2 and the 128 one stays free.
  small->SetEnabled(false);
  LightingSource2D* large = Light({0, 0, 0}, 5, "Large");
  large->textureSize = LightingSourceTextureSize::px256;
  RunFrames(1);
  ASSERT_TRUE(large->buffer);
  EXPECT_EQ(large->buffer->textureSize, 256);
  EXPECT_EQ(FBOManager::GetCount(), 2);
  EXPECT_EQ(FBOManager::GetFreeCount(), 1);
}

TEST_F(LightBufferPoolTest, PreloadedBuffersServeTheFirstLightsAndAFourthLightAddsOne) {
  MainCamera();
  Lighting2D::lightingSourceSettings.lightingBufferPreload = true;
  Lighting2D::lightingSourceSettings.lightingBufferPreloadCount = 3;
  // Creating the pool triggers the preload, so both settings have to be written first. No light
  // exists yet, which is why the three buffers are also the three free ones.
  FBOManager::Get();
  EXPECT_EQ(FBOManager::GetCount(), 3);
  EXPECT_EQ(FBOManager::GetFreeCount(), 3);
  EXPECT_EQ(engine::FindObjectsOfType<FBOManager>().size(), 1u);  // the preload found the pool itself
  for (int i = 0; i < 3; ++i) Light({float(i), 0, 0});
  RunFrames(1);
  EXPECT_EQ(FBOManager::GetCount(), 3);
  EXPECT_EQ(FBOManager::GetFreeCount(), 0);
  Light({4, 0, 0});
  RunFrames(1);
  EXPECT_EQ(FBOManager::GetCount(), 4);
  EXPECT_EQ(FBOManager::GetFreeCount(), 0);
}

// A profile asking for two billion buffers made in advance starts at once with what a frame
// holds, and says so once.
TEST_F(LightBufferPoolTest, AnAbsurdPreloadCountIsClampedWithAWarning) {
  MainCamera();
  engine::LogCapture log;
  Lighting2D::lightingSourceSettings.lightingBufferPreload = true;
  Lighting2D::lightingSourceSettings.fixedLightTextureSize = LightingSourceTextureSize::px2048;
  Lighting2D::lightingSourceSettings.lightingBufferPreloadCount = 2147483647;
  FBOManager::Get();
  EXPECT_EQ(FBOManager::GetCount(), 8);  // 2048² pixels each
  EXPECT_EQ(log.CountContaining("lightingBufferPreloadCount 2147483647 is more than the 8 light buffers"), 1);
  // The count is bounded at both ends: 100000 small buffers of 128 stop at kMaxPreloadCount, and a
  // negative count becomes 0.
  EXPECT_EQ(FBOManager::PreloadCount(100000, 128), FBOManager::kMaxPreloadCount);
  EXPECT_EQ(FBOManager::PreloadCount(-5, 512), 0);
}

TEST_F(LightBufferPoolTest, APoolStartsWithoutTheBuffersLeftInTheScene) {
  MainCamera();
  Light();
  RunFrames(1);
  ASSERT_EQ(FBOManager::GetCount(), 1);
  // A second pool replaces the first one's buffers.
  GameObject::Create("Other Pool")->AddComponent<FBOManager>();
  // Read before another frame runs: the old buffer is gone as soon as the second pool is added.
  // The light is still enabled, so the next frame gives it a new buffer and the count returns to
  // 1.
  EXPECT_EQ(FBOManager::GetCount(), 0);
  RunFrames(1);
  EXPECT_EQ(FBOManager::GetCount(), 1);
}

TEST_F(LightBufferPoolTest, NamesAndFormatsFollowTheHdrSetting) {
  MainCamera();
  struct Case {
    bool hdr;
    const char* name;
    engine::RenderTextureFormat format;
  };
  for (const Case& c : {Case{false, "Buffer 1 (size: 512)", engine::RenderTextureFormat::ARGB32},
                        Case{true, "HDR Buffer 1 (size: 512)", engine::RenderTextureFormat::DefaultHDR}}) {
    SCOPED_TRACE(c.name);
    Lighting2D::commonSettings.hdr = c.hdr;
    LightingBuffer2D* buffer = FBOManager::AddBuffer(256, nullptr);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->gameObject()->name, c.name);
    EXPECT_EQ(buffer->renderTexture->format(), c.format);
    EXPECT_EQ(buffer->renderTexture->isHDR(), c.hdr);
    EXPECT_EQ(buffer->bufferCamera->allowHDR, c.hdr);
    // Takes the buffer out of the pool before the next case, whose expected name starts at number
    // 1 again.
    engine::Object::DestroyImmediate(buffer->gameObject());
  }
}

TEST_F(LightBufferPoolTest, ABufferIsAHiddenWhiteCameraOnTheLightingLayerUnderThePool) {
  engine::Camera* main = MainCamera({0, 0, -10});
  LightingSource2D* light = Light({2, 3, 0}, 4);
  RunFrames(1);
  LightingBuffer2D* buffer = light->buffer.get();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->gameObject()->layer, LightingManager2D::lightingLayer);
  EXPECT_EQ(buffer->transform()->parent(), FBOManager::instance->transform());
  EXPECT_EQ(FBOManager::instance->gameObject()->name, "Light Buffers");
  EXPECT_EQ(FBOManager::instance->transform()->parent(), LightingManager2D::Get()->transform());
  engine::Camera* camera = buffer->bufferCamera.get();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->backgroundColor, engine::Color::white());
  EXPECT_EQ(camera->cullingMask, 0);
  EXPECT_EQ(camera->farClipPlane, 0.5f);
  EXPECT_EQ(camera->nearClipPlane, 0);
  EXPECT_EQ(camera->targetTexture, buffer->renderTexture);
  EXPECT_EQ(camera->orthographicSize, 4);
  EXPECT_FALSE(camera->enabled());  // switched itself off after its one render
  EXPECT_LT(camera->depth, LightingManager2D::mainBufferCameraDepth);
  // The buffer stays at x 0 and y 0 although its light stands at (2, 3). Its z follows the main
  // camera: -10 - 10 - 1 = -21.
  EXPECT_EQ(buffer->transform()->position(), Vector3(0, 0, main->transform()->position().z - 10 - 1));
}

TEST_F(LightBufferPoolTest, BufferDepthsStayOutOfTheMainBuffersRange) {
  MainCamera({0, 0, -10});
  for (int i = 0; i < 40; ++i) FBOManager::AddBuffer(128, nullptr);
  // Start of the main buffers' depth range, measured from the main camera's z of -10. A buffer
  // camera's range of 0.5 must lie wholly before or wholly after it.
  const float mainZ = -10 - LightingMainBuffer2D::cameraOffset;
  for (int count = 1; count <= 40; ++count) {
    while (FBOManager::GetCount() > count) engine::Object::DestroyImmediate(FBOManager::GetList().back()->gameObject());
    LightingBuffer2D* buffer = FBOManager::GetList().front();
    buffer->Place();
    const float z = buffer->transform()->position().z;
    // Buffer cameras see [z, z + 0.5], main buffers [mainZ, mainZ + 1].
    EXPECT_TRUE(z + 0.5f < mainZ || z > mainZ + 1) << count << " buffers put them at " << z;
  }
}

TEST_F(LightBufferPoolTest, AfterASceneLoadThePoolAndItsBuffersReadAsNone) {
  MainCamera();
  LightingSource2D* light = Light();
  // Taken while the light still exists. Once the scene is cleared the raw pointer must not be
  // followed, whereas a Ref can still be asked and reads as none; the buffer's Ref is copied out
  // of the light for the same reason.
  engine::Ref<LightingSource2D> kept(light);
  RunFrames(1);
  engine::Ref<LightingBuffer2D> buffer = light->buffer;
  ASSERT_TRUE(FBOManager::instance);
  engine::World::ClearScene();
  EXPECT_FALSE(FBOManager::instance);
  EXPECT_FALSE(buffer);
  EXPECT_FALSE(kept);
  EXPECT_EQ(FBOManager::GetCount(), 0);
  EXPECT_TRUE(LightingSource2D::GetList().empty());
}

TEST_F(LightBufferPoolTest, ABufferCameraOnWithNothingToDrawRendersOnceAndGoesOff) {
  MainCamera();
  struct Case {
    const char* when;
    bool free;
    RenderingPipeline pipeline;
  };
  for (const Case& c : {Case{"free", true, RenderingPipeline::Standard},
                        Case{"scriptable pipeline", false, RenderingPipeline::Scriptable}}) {
    SCOPED_TRACE(c.when);
    LightingSource2D* light = Light();
    light->SetEnabled(false);  // holds no buffer: the test hands one over by hand
    LightingBuffer2D* buffer = FBOManager::AddBuffer(128, c.free ? nullptr : light);
    ASSERT_NE(buffer, nullptr);
    Lighting2D::renderingPipeline = c.pipeline;
    buffer->bufferCamera->SetEnabled(true);
    // Read after the setup, so that only the coming frame could change it. An unchanged count with
    // the camera off shows that the camera had its turn without a buffer update.
    const long long before = BufferUpdates();
    RunFrames(1);
    EXPECT_EQ(BufferUpdates(), before);
    EXPECT_FALSE(buffer->bufferCamera->enabled());
    Lighting2D::renderingPipeline = RenderingPipeline::Standard;
  }
}

TEST_F(LightBufferPoolTest, WithoutAPoolObjectAddBufferMakesANewPool) {
  MainCamera();
  FBOManager::Get();
  // DestroyImmediate clears the instance without a frame in between, so the AddBuffer below meets
  // no pool and has to make one.
  engine::Object::DestroyImmediate(FBOManager::instance->gameObject());
  EXPECT_FALSE(FBOManager::instance);
  LightingBuffer2D* buffer = FBOManager::AddBuffer(128, nullptr);
  ASSERT_NE(buffer, nullptr);
  EXPECT_TRUE(FBOManager::instance);
  EXPECT_EQ(buffer->transform()->parent(), FBOManager::instance->transform());
}

}  // namespace
}  // namespace light_test
