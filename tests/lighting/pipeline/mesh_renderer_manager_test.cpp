/*
 * Runs whole frames to check how additive lights borrow quads from the MeshRendererManager pool. A
 * light that is enabled, active and additive owns one LightingMeshRenderer, which shows the
 * light's buffer texture at the light's place. When the light stops wanting it, the quad is freed
 * but stays in the list, ready for the next light. The commonSettings switch drawAdditiveLights
 * governs the whole pool, so the fixture turns it on before lights are made. The last test reads
 * the screen to see that the quad really brightens the picture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_buffer.h"
#include "engine/render/texture.h"
#include "lighting/pipeline/mesh_renderer_manager.h"
#include "lighting/source/light_fixture.h"

namespace light_test {
namespace {

// Additive lights over a camera of size 5 at the origin.
class AdditivePoolTest : public LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    MainCamera();
    Lighting2D::commonSettings.drawAdditiveLights = true;
  }

  // Makes a light of size 2 and marks it additive. The quad itself only appears once frames have
  // run, which is why the tests call RunFrames before they look at Quads.
  static LightingSource2D* AdditiveLight(Vector3 position, const char* name = "Light") {
    LightingSource2D* light = Light(position, 2, name);
    light->additive = true;
    return light;
  }

  static const std::vector<LightingMeshRenderer*>& Quads() { return LightingMeshRenderer::GetList(); }
};

TEST_F(AdditivePoolTest, AnAdditiveLightGetsOneQuadOnItselfShowingItsBuffer) {
  LightingSource2D* light = AdditiveLight({1, -2, 0});
  light->lightColor = {0.25f, 0.5f, 1, 0};
  light->additive_alpha = 0.75f;
  light->sortingOrder = 7;
  // Three frames rather than one, so that a pool handing out a fresh quad each frame would show up
  // as a list longer than one.
  RunFrames(3);
  ASSERT_EQ(Quads().size(), 1u) << "one quad, kept frame after frame";
  LightingMeshRenderer* quad = Quads().front();
  EXPECT_EQ(quad->owner.get(), light);
  EXPECT_FALSE(quad->free);
  EXPECT_EQ(quad->gameObject()->name, "Mesh Renderer 0");
  EXPECT_EQ(quad->gameObject()->layer, LightingManager2D::lightingLayer);
  EXPECT_EQ(quad->transform()->parent(), MeshRendererManager::Get()->transform());
  EXPECT_EQ(MeshRendererManager::Get()->gameObject()->name, "MeshRenderer Manager");
  EXPECT_EQ(quad->transform()->position(), Vector3(1, -2, 0));
  // The scale follows the light's size: size 2 gives 2 by 2, with z left at 1.
  EXPECT_EQ(quad->transform()->localScale(), Vector3(2, 2, 1));
  engine::MeshRenderer* renderer = quad->meshRenderer.get();
  ASSERT_NE(renderer, nullptr);
  EXPECT_TRUE(renderer->enabled());
  EXPECT_EQ(renderer->sortingOrder, 7);
  EXPECT_EQ(renderer->shadowCastingMode, engine::ShadowCastingMode::Off);
  ASSERT_NE(renderer->sharedMaterial, nullptr);
  EXPECT_EQ(renderer->sharedMaterial->mainTexture, light->buffer->renderTexture);
  // The tint takes red, green and blue from lightColor but its alpha from additive_alpha. The
  // light's own alpha of 0 is dropped, so (0.25, 0.5, 1, 0) with 0.75 becomes (0.25, 0.5, 1,
  // 0.75).
  EXPECT_EQ(renderer->sharedMaterial->GetColor("_TintColor"), engine::Color(0.25f, 0.5f, 1, 0.75f));
  EXPECT_EQ(quad->meshFilter->sharedMesh, quad->GetRenderMesh2());
}

TEST_F(AdditivePoolTest, EachQuadHasItsOwnMaterial) {
  AdditiveLight({1, 0, 0});
  AdditiveLight({-1, 0, 0}, "Second");
  RunFrames(2);
  ASSERT_EQ(Quads().size(), 2u);
  // A shared material could hold only one mainTexture and one tint, so both quads would show the
  // same light's buffer.
  EXPECT_NE(Quads()[0]->meshRenderer->sharedMaterial, Quads()[1]->meshRenderer->sharedMaterial);
  EXPECT_NE(Quads()[0]->meshRenderer->sharedMaterial->mainTexture, Quads()[1]->meshRenderer->sharedMaterial->mainTexture);
}

// Every way an owner stops wanting its quad frees it at the next late update, and the freed
// quad then serves the next additive light instead of a new one.
TEST_F(AdditivePoolTest, AQuadNoLongerWantedIsFreedAndServesTheNextLight) {
  struct Case {
    const char* name;
    std::function<void(LightingSource2D*)> leave;
    // Set when the case turns off the global switch rather than changing the light. No quad is
    // handed out in that state, so the reuse half of the loop is skipped.
    bool additiveStaysOff;
    int frames = 1;  // a destroyed object goes at the end of its frame
  };
  const Case cases[] = {
      {"no longer additive", [](LightingSource2D* l) { l->additive = false; }, false},
      {"disabled", [](LightingSource2D* l) { l->SetEnabled(false); }, false},
      {"object switched off", [](LightingSource2D* l) { l->gameObject()->SetActive(false); }, false},
      {"destroyed", [](LightingSource2D* l) { engine::Object::Destroy(l->gameObject()); }, false, 2},
      {"additive lights switched off", [](LightingSource2D*) { Lighting2D::commonSettings.drawAdditiveLights = false; },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty world, so the count of one quad below belongs to this case
    // alone. The camera goes with the world and is made again, and the switch is set again in case
    // an earlier case turned it off.
    engine::World::Clear();
    MainCamera();
    Lighting2D::commonSettings.drawAdditiveLights = true;
    LightingSource2D* first = AdditiveLight({1, 0, 0});
    RunFrames(2);
    ASSERT_EQ(Quads().size(), 1u);
    // This pointer is taken before the light leaves and is still read afterwards, which relies on
    // the pool freeing a quad without destroying it.
    LightingMeshRenderer* quad = Quads().front();
    c.leave(first);
    RunFrames(c.frames);
    EXPECT_TRUE(quad->free);
    EXPECT_EQ(quad->owner.get(), nullptr);
    EXPECT_FALSE(quad->meshRenderer->enabled());
    EXPECT_EQ(quad->meshRenderer->sharedMaterial->mainTexture, nullptr) << "a freed quad holds no texture";
    if (c.additiveStaysOff) continue;
    // The new light sits at another place, so the position check at the end shows that the reused
    // quad was moved and does not keep the first light's (1, 0, 0).
    LightingSource2D* next = AdditiveLight({-2, 1, 0}, "Next");
    RunFrames(2);
    ASSERT_EQ(Quads().size(), 1u) << "the free quad is reused";
    EXPECT_EQ(quad->owner.get(), next);
    EXPECT_TRUE(quad->meshRenderer->enabled());
    EXPECT_EQ(quad->transform()->position(), Vector3(-2, 1, 0));
  }
}

TEST_F(AdditivePoolTest, NoQuadIsHandedOutWhileAdditiveLightsAreOff) {
  Lighting2D::commonSettings.drawAdditiveLights = false;
  LightingSource2D* light = AdditiveLight({0, 0, 0});
  // Asks the pool directly first, then lets frames run, so both the call itself and the normal
  // per-frame path are seen to give no quad.
  EXPECT_EQ(MeshRendererManager::Pull(light), nullptr);
  RunFrames(2);
  EXPECT_TRUE(Quads().empty());
}

TEST_F(AdditivePoolTest, ANewPoolClearsOutTheQuadsLeftInTheScene) {
  AdditiveLight({1, 0, 0});
  AdditiveLight({-1, 0, 0}, "Second");
  RunFrames(2);
  ASSERT_EQ(Quads().size(), 2u);
  // Held as Ref handles because they turn false once their object is destroyed. Raw pointers would
  // dangle after the new pool clears the quads and could not be tested.
  engine::Ref<engine::GameObject> left0 = Quads()[0]->gameObject(), left1 = Quads()[1]->gameObject();
  // Removes the pool component and leaves the two lights alone, so they are still there to ask the
  // next pool for quads.
  engine::Object::DestroyImmediate(MeshRendererManager::Get());
  engine::GameObject::Create("Another pool")->AddComponent<MeshRendererManager>();
  EXPECT_FALSE(left0);
  EXPECT_FALSE(left1);
  EXPECT_TRUE(Quads().empty());
  RunFrames(2);
  EXPECT_EQ(Quads().size(), 2u) << "the lights take new quads from the new pool";
}

TEST_F(AdditivePoolTest, TheQuadAddsTheLightToTheImage) {
  // The additive quad is drawn by the game camera over the lit image: the pixel under the light
  // is brighter with it than without it.
  LightingSource2D* light = AdditiveLight({0, 0, 0});
  RunFrames(2);
  // Pixel (32, 24) is the middle of the 64 × 48 screen, where the camera at the origin sees the
  // light at (0, 0, 0).
  const engine::Color32 with = engine::ScreenBuffer::ReadPixels()->GetPixel32(32, 24);
  light->additive = false;
  RunFrames(2);
  const engine::Color32 without = engine::ScreenBuffer::ReadPixels()->GetPixel32(32, 24);
  // The margin of 20 keeps a rounding difference of a step or two from passing as added light.
  EXPECT_GT(with.r, without.r + 20);
}

}  // namespace
}  // namespace light_test
