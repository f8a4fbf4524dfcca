#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/box_collider2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "lighting/buffer/lighting_main_buffer_2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_buffer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/pipeline/buffer_light_texture_renderer.h"
#include "lighting/pipeline/buffer_lighting_source_renderer.h"
#include "lighting/pipeline/buffer_shadow_renderer.h"
#include "lighting/source/light_fixture.h"

namespace light_test {
namespace {

using engine::Color;

// A white picture fills the view (camera of size 5 on the 64 × 48 screen, 4.8 pixels a unit),
// so the screen shows the light map itself: a red light on the left, a green one on the right
// with a small box just to its right, and two scene quads for the scriptable pipeline.
class ScriptablePipelineTest : public LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    MainCamera({0, 0, -10}, 5);
    WhiteBackdrop();
    red = Light({-3, 0, 0}, 2, "Red");
    red->lightColor = {0.5f, 0, 0, 1};
    green = Light({3, 0, 0}, 2, "Green");
    green->lightColor = {0, 0.5f, 0, 1};
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({3.6f, 0, 0});
    box->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 0.4f});
    box->AddComponent<LightingCollider2D>();
    for (int i = 0; i < 2; ++i)
      quads.push_back(GameObject::Create("Light Quad")->AddComponent<BufferLightingSourceRenderer>());
    LightingManager2D::Get();
  }

  // The screen pixel at world point (x, y), 0 to 1.
  static Color At(float x, float y) {
    auto image = engine::ScreenBuffer::ReadPixels();
    return image->GetPixel(static_cast<int>(32 + x * 4.8f), static_cast<int>(24 + y * 4.8f));
  }

  LightingSource2D* red = nullptr;
  LightingSource2D* green = nullptr;
  std::vector<BufferLightingSourceRenderer*> quads;
};

// Both pipelines make the same light map: each light its own colour, the box's shadow behind it.
TEST_F(ScriptablePipelineTest, TwoLightsShowTwoBufferTexturesWithTheirShadowsInEitherPipeline) {
  for (RenderingPipeline pipeline : {RenderingPipeline::Scriptable, RenderingPipeline::Standard}) {
    SCOPED_TRACE(pipeline == RenderingPipeline::Scriptable ? "scriptable" : "standard");
    Lighting2D::renderingPipeline = pipeline;
    red->movement.ForceUpdate();
    green->movement.ForceUpdate();
    RunFrames(2);
    const Color redCentre = At(-3, 0), greenCentre = At(3, 0);
    EXPECT_GT(redCentre.r, 0.6f);
    EXPECT_LT(redCentre.g, 0.05f);
    EXPECT_GT(greenCentre.g, 0.6f);
    EXPECT_LT(greenCentre.r, 0.05f);
    const float open = At(1.8f, 0).g, shadowed = At(4.3f, 0).g;
    EXPECT_GT(open, 0.2f) << "the unshadowed side at the same distance";
    EXPECT_LT(shadowed, 0.05f) << "behind the box";
    EXPECT_GT(At(-3 + 1.3f, 0).r, 0.2f) << "the same spot of the red light: no other buffer's shadow in it";
    EXPECT_LT(At(-3, 1.8f).r, 0.2f) << "the red light's sprite fades out towards its edge";
    EXPECT_LT(At(0, 0).r + At(0, 0).g, 0.05f) << "darkness between the lights";
  }
}

TEST_F(ScriptablePipelineTest, EachLightsQuadAndBufferChildrenShowOnlyToTheirOwnCamera) {
  Lighting2D::renderingPipeline = RenderingPipeline::Scriptable;
  RunFrames(2);
  engine::MeshRenderer* first = quads[0]->GetMeshRenderer();
  engine::MeshRenderer* second = quads[1]->GetMeshRenderer();
  ASSERT_TRUE(first->sharedMaterial && second->sharedMaterial);
  EXPECT_EQ(first->sharedMaterial->mainTexture, red->buffer->renderTexture);
  EXPECT_EQ(second->sharedMaterial->mainTexture, green->buffer->renderTexture);
  const LightingMainBuffer2D* main = LightingMainBuffer2D::All().front();
  EXPECT_EQ(first->exclusiveCamera.get(), main->bufferCamera.get());
  EXPECT_EQ(quads[0]->transform()->parent(), main->transform());

  LightingBuffer2D* buffer = green->buffer.get();
  BufferShadowRenderer* shadows = buffer->GetShadowRenderer();
  BufferLightTextureRenderer* sprite = buffer->GetLightTextureRenderer();
  EXPECT_EQ(shadows->gameObject()->name, "Shadow Renderer");
  EXPECT_EQ(sprite->gameObject()->name, "Light Texture");
  EXPECT_EQ(shadows->transform()->parent(), buffer->transform());
  EXPECT_EQ(shadows->GetMeshRenderer()->exclusiveCamera.get(), buffer->bufferCamera.get());
  EXPECT_GT(shadows->mesh->vertices().size(), 0u) << "the box casts into the green light";
  EXPECT_EQ(red->buffer->GetShadowRenderer()->mesh->vertices().size(), 0u) << "the box is out of the red light's reach";
  EXPECT_EQ(sprite->transform()->localScale(), Vector3(2, 2, 1));
  EXPECT_EQ(sprite->GetMeshRenderer()->sharedMaterial->mainTexture, green->GetSprite()->texture());
  EXPECT_TRUE(buffer->LWRP_disable);

  // Back to the standard pipeline: every scene renderer of the scriptable one goes off.
  Lighting2D::renderingPipeline = RenderingPipeline::Standard;
  RunFrames(1);
  for (engine::MeshRenderer* r : {first, second, shadows->GetMeshRenderer(), sprite->GetMeshRenderer()})
    EXPECT_FALSE(r->enabled());
}

TEST_F(ScriptablePipelineTest, AQuadNoLightTookShowsNothing) {
  Lighting2D::renderingPipeline = RenderingPipeline::Scriptable;
  RunFrames(2);
  ASSERT_TRUE(quads[1]->GetMeshRenderer()->enabled());
  green->SetEnabled(false);
  RunFrames(1);
  EXPECT_TRUE(quads[1]->free);
  EXPECT_FALSE(quads[1]->GetMeshRenderer()->enabled()) << "it would show the green light where it was";
  EXPECT_LT(At(3, 0).g, 0.05f);
}

// The meshes are rebuilt only in frames where the buffer camera renders, and a free buffer is
// never drawn.
TEST_F(ScriptablePipelineTest, AStaticLightBuildsItsMeshesOnce) {
  Lighting2D::renderingPipeline = RenderingPipeline::Scriptable;
  RunFrames(2);
  LightingBuffer2D* buffer = green->buffer.get();
  const auto before = buffer->GetShadowRenderer()->mesh->vertices().size();
  buffer->GetShadowRenderer()->mesh->Clear();  // a rebuild would bring the shadow back
  RunFrames(3);
  EXPECT_EQ(buffer->GetShadowRenderer()->mesh->vertices().size(), 0u);
  green->movement.ForceUpdate();
  RunFrames(1);
  EXPECT_EQ(buffer->GetShadowRenderer()->mesh->vertices().size(), before);
}

// A buffer back in the pool is not redrawn, even while it still names the light it served.
TEST_F(ScriptablePipelineTest, AFreeBufferIsNotRedrawn) {
  Lighting2D::renderingPipeline = RenderingPipeline::Scriptable;
  RunFrames(2);
  LightingBuffer2D* buffer = green->buffer.get();
  ASSERT_NE(buffer, nullptr);
  ASSERT_GT(buffer->GetShadowRenderer()->mesh->vertices().size(), 0u);
  buffer->GetShadowRenderer()->mesh->Clear();
  buffer->LWRP_disable = false;
  buffer->free = true;
  buffer->OnPreCull();
  EXPECT_EQ(buffer->GetShadowRenderer()->mesh->vertices().size(), 0u);
  EXPECT_FALSE(buffer->LWRP_disable);
  buffer->free = false;  // in use again, it is
  buffer->OnPreCull();
  EXPECT_GT(buffer->GetShadowRenderer()->mesh->vertices().size(), 0u);
}

}  // namespace
}  // namespace light_test
