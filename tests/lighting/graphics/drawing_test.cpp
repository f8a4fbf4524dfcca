// Emitted immediate-mode streams of the drawing helpers, captured by the recorder (no GPU).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/gl.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/graphics/lighting2d_utility.h"
#include "lighting/graphics/lighting_graphics.h"
#include "lighting/graphics/max2d_matrix.h"

namespace {

using engine::GL;
using engine::GLRecorder;
using engine::Vector2;
using engine::Vector3;

struct Expected {
  Vector2 position;
  Vector2 uv;
};

// The size is asserted first because the loop indexes both lists in step, in emission order. All
// corners share one z. A failed ASSERT ends only this helper, not the test that called it.
void ExpectVertices(const engine::GLRecordedBatch& batch, const std::vector<Expected>& expected, float z) {
  ASSERT_EQ(batch.vertices.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& v = batch.vertices[i];
    EXPECT_NEAR(v.position.x, expected[i].position.x, 1e-5) << "vertex " << i;
    EXPECT_NEAR(v.position.y, expected[i].position.y, 1e-5) << "vertex " << i;
    EXPECT_FLOAT_EQ(v.position.z, z) << "vertex " << i;
    EXPECT_NEAR(v.texCoord.x, expected[i].uv.x, 1e-6) << "vertex " << i;
    EXPECT_NEAR(v.texCoord.y, expected[i].uv.y, 1e-6) << "vertex " << i;
  }
}

// The recorder captures from its construction on, with no call to start it. Each test gets a new
// fixture, so its batches count from 0; the loops inside a test call Clear() for the same effect.
class DrawingTest : public ::testing::Test {
 protected:
  engine::Material material{engine::Shader::Find("Sprites/Default")};
  GLRecorder recorder;
};

TEST_F(DrawingTest, DrawImageCoversTheQuadWithTheWholeTexture) {
  Lighting2DUtility::Max2D::DrawImage(material, Vector2D(0, 0), Vector2D(1, 1), 0.5f);
  // The size is a half extent: centre (3, 1) and size (2, 0.5) give x from 1 to 5 and y from 0.5
  // to 1.5.
  Lighting2DUtility::Max2D::DrawImage(material, Vector2D(3, 1), Vector2D(2, 0.5), -1);
  ASSERT_EQ(recorder.batches().size(), 2u);
  const auto& batch = recorder.batches()[0];
  EXPECT_EQ(batch.mode, GL::QUADS);
  EXPECT_EQ(batch.material, &material);
  ExpectVertices(batch, {{{-1, -1}, {0, 0}}, {{-1, 1}, {0, 1}}, {{1, 1}, {1, 1}}, {{1, -1}, {1, 0}}}, 0.5f);
  ExpectVertices(recorder.batches()[1], {{{1, 0.5f}, {0, 0}}, {{1, 1.5f}, {0, 1}}, {{5, 1.5f}, {1, 1}}, {{5, 0.5f}, {1, 0}}},
                 -1);
}

// Positive angles turn counter-clockwise, and the texture coordinates stay with their corners. At
// 90 degrees the bottom-left offset (-2, -1) becomes (1, -2), and adding the centre (1, 2) gives
// (2, 0).
TEST_F(DrawingTest, RotatedDrawImageTurnsTheCornersAboutTheCentre) {
  struct Case { float rot; std::vector<Expected> corners; };
  // pos (1, 2), half-size (2, 1)
  const Case cases[] = {
      {0, {{{-1, 1}, {0, 0}}, {{-1, 3}, {0, 1}}, {{3, 3}, {1, 1}}, {{3, 1}, {1, 0}}}},
      {90, {{{2, 0}, {0, 0}}, {{0, 0}, {0, 1}}, {{0, 4}, {1, 1}}, {{2, 4}, {1, 0}}}},
      {180, {{{3, 3}, {0, 0}}, {{3, 1}, {0, 1}}, {{-1, 1}, {1, 1}}, {{-1, 3}, {1, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rot);
    recorder.Clear();
    Lighting2DUtility::Max2D::DrawImage(material, Vector2{1, 2}, Vector2{2, 1}, c.rot, 0);
    ASSERT_EQ(recorder.batches().size(), 1u);
    ExpectVertices(recorder.batches()[0], c.corners, 0);
  }
}

TEST_F(DrawingTest, DrawImage2DFlipsTextureCoordinatesAndBatchedVariantUsesTheOpenBatch) {
  // Flipping exchanges texture coordinates and leaves the corners where they are; the bottom-left
  // corner of a flipX image therefore shows u = 1.
  struct Case { bool flipX, flipY; std::vector<Vector2> uv; };
  const Case cases[] = {
      {false, false, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
      {true, false, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
      {false, true, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
      {true, true, {{1, 1}, {1, 0}, {0, 0}, {0, 1}}},
  };
  const std::vector<Vector2> corners = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flipX << c.flipY);
    recorder.Clear();
    Lighting2DUtility::Max2D::DrawImage2D(material, {0, 0}, Vector2D(1, 1), 0, 2, c.flipX, c.flipY);
    // The batched variant emits corners only, so Begin and End are the caller's job; two stamps
    // land in one batch of eight corners.
    GL::Begin(GL::QUADS);
    Lighting2DUtility::Max2D::DrawImage2DBatched({0, 0}, Vector2D(1, 1), 0, 2, c.flipX, c.flipY);
    Lighting2DUtility::Max2D::DrawImage2DBatched({0, 0}, Vector2D(1, 1), 0, 2, c.flipX, c.flipY);
    GL::End();
    ASSERT_EQ(recorder.batches().size(), 2u);
    std::vector<Expected> expected;
    for (size_t i = 0; i < 4; ++i) expected.push_back({corners[i], c.uv[i]});
    ExpectVertices(recorder.batches()[0], expected, 2);
    expected.insert(expected.end(), expected.begin(), expected.end());
    ExpectVertices(recorder.batches()[1], expected, 2);
  }
}

TEST_F(DrawingTest, TriangleAndQuadEmitters) {
  // Static values that the overloads taking Vector2D or Vector2 corners write as the texture
  // coordinate of all three corners.
  Max2DMatrix::c_x = 0.25f;
  Max2DMatrix::c_y = 0.75f;
  GL::Begin(GL::TRIANGLES);
  // This overload sets no texture coordinate, so it has to come first: after the others, the last
  // one set would still be in force and (0, 0) would not be recorded.
  Max2DMatrix::DrawTriangle(0, 0, 1, 0, 0, 1, {10, 20}, 3);
  Max2DMatrix::DrawTriangle(Vector2D(0, 0), Vector2D(1, 0), Vector2D(0, 1), Vector2D(-1, -2), 3);
  // The last argument scales the corners before the offset is added: (0, 1) becomes (0, 3) and
  // then (5, 8).
  Max2DMatrix::DrawTriangle(Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{5, 5}, 3, Vector2D(2, 3));
  GL::End();
  GL::Begin(GL::QUADS);
  GL::TexCoord2(0.5f, 0.5f);
  Max2DMatrix::DrawQuad(Vector2D(0, 0), Vector2D(0, 1), Vector2D(1, 1), Vector2D(1, 0), 3);
  GL::End();
  ASSERT_EQ(recorder.batches().size(), 2u);
  const Vector2 fill{0.25f, 0.75f};
  ExpectVertices(recorder.batches()[0],
                 {{{10, 20}, {0, 0}}, {{11, 20}, {0, 0}}, {{10, 21}, {0, 0}},  // no texture coordinates
                  {{-1, -2}, fill}, {{0, -2}, fill}, {{-1, -1}, fill},
                  {{5, 5}, fill}, {{7, 5}, fill}, {{5, 8}, fill}},
                 3);
  // The quad's corners carry no coordinate of their own: they keep the one set before.
  ExpectVertices(recorder.batches()[1],
                 {{{0, 0}, {0.5f, 0.5f}}, {{0, 1}, {0.5f, 0.5f}}, {{1, 1}, {0.5f, 0.5f}}, {{1, 0}, {0.5f, 0.5f}}}, 3);
}

// A 4 x 2 pixel sprite on an 8 x 4 texture at rectangle (4, 2, 4, 2), 2 pixels per unit: 2 x 1 units.
std::shared_ptr<engine::Sprite> StampSprite(Vector2 pivot) {
  auto texture = std::make_shared<engine::Texture2D>(8, 4);
  return engine::Sprite::Create(texture, {4, 2, 4, 2}, pivot, 2);
}

TEST_F(DrawingTest, SpriteStampPlacesTheSpriteByItsPivotAndFlips) {
  // size multiplies the sprite's own 2 x 1 units, and a flip mirrors the corners about the pivot
  // instead of exchanging texture coordinates. With a bottom-left pivot placed at x = 3, the
  // sprite covers 3 to 5 plain and 3 to 1 flipped.
  struct Case {
    const char* name;
    Vector2 pivot;
    bool flipX;
    float rot;
    Vector2 pos, size;
    std::vector<Vector2> corners;  // pos1..pos4: unturned bottom left, top left, top right, bottom right
  };
  const Case cases[] = {
      {"centre pivot", {0.5f, 0.5f}, false, 0, {3, 4}, {1, 1}, {{2, 3.5f}, {2, 4.5f}, {4, 4.5f}, {4, 3.5f}}},
      {"bottom-left pivot", {0, 0}, false, 0, {3, 4}, {1, 1}, {{3, 4}, {3, 5}, {5, 5}, {5, 4}}},
      {"twice the size", {0, 0}, false, 0, {0, 0}, {2, 2}, {{0, 0}, {0, 2}, {4, 2}, {4, 0}}},
      {"flipX, centre pivot", {0.5f, 0.5f}, true, 0, {3, 4}, {1, 1}, {{4, 3.5f}, {4, 4.5f}, {2, 4.5f}, {2, 3.5f}}},
      {"flipX, bottom-left pivot", {0, 0}, true, 0, {3, 4}, {1, 1}, {{3, 4}, {3, 5}, {1, 5}, {1, 4}}},
      {"turned 90, bottom-left pivot", {0, 0}, false, 90, {0, 0}, {1, 1}, {{0, 0}, {-1, 0}, {-1, 2}, {0, 2}}},
  };
  // Pixels 4 to 8 of 8 across and 2 to 4 of 4 up: 4/8, 2/4, 8/8 and 4/4.
  const float l = 0.5f, b = 0.5f, r = 1, t = 1;  // the rectangle in texture coordinates
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.Clear();
    VirtualSpriteRenderer record;
    record.sprite = StampSprite(c.pivot);
    record.flipX = c.flipX;
    GL::Begin(GL::TRIANGLES);
    LightingGraphics::WithAtlas::DrawSprite(record, LayerSetting{}, LightingMaskMode::Visible, c.pos, c.size, c.rot, 7);
    GL::End();
    ASSERT_EQ(recorder.batches().size(), 1u);
    const auto& q = c.corners;
    // The stamp goes into a triangle batch, so its quad is emitted as corners 1, 2, 3 and then 3,
    // 4, 1.
    ExpectVertices(recorder.batches()[0],
                   {{q[0], {l, b}}, {q[1], {l, t}}, {q[2], {r, t}}, {q[2], {r, t}}, {q[3], {r, b}}, {q[0], {l, b}}}, 7);
    // The stamp leaves its working values in static members. scale stays 2 even in the case with
    // twice the size, so the size argument is not part of it.
    EXPECT_NEAR(LightingGraphics::pos3.x, q[2].x, 1e-5);
    EXPECT_FLOAT_EQ(LightingGraphics::scale.x, 2);
    EXPECT_FLOAT_EQ(LightingGraphics::uvRect.left, l);
  }
}

TEST_F(DrawingTest, StampsWithoutADrawableSpriteDrawNothing) {
  VirtualSpriteRenderer none;
  VirtualSpriteRenderer destroyed;
  destroyed.sprite = StampSprite({0.5f, 0.5f});
  // The sprite itself lives on and only the texture it points to is destroyed, so checking the
  // sprite for null is not enough to skip the stamp.
  engine::Object::DestroyImmediate(destroyed.sprite->texture().get());
  for (const VirtualSpriteRenderer* record : {&none, &destroyed}) {
    recorder.Clear();
    // An open batch would record any corner emitted by mistake, and WithoutAtlas would close it if
    // it got as far as drawing.
    GL::Begin(GL::TRIANGLES);
    LightingGraphics::WithAtlas::DrawSprite(*record, LayerSetting{}, LightingMaskMode::Visible, {0, 0}, {1, 1}, 0, 0);
    LightingGraphics::WithAtlas::DrawSpriteDay(*record, {0, 0}, {1, 1}, 0, 0);
    LightingGraphics::WithoutAtlas::DrawSprite(material, *record, {0, 0}, {1, 1}, 0, 0);
    EXPECT_TRUE(GL::inBatch());  // not even the open batch was closed
    GL::End();
    ASSERT_EQ(recorder.batches().size(), 1u);
    EXPECT_TRUE(recorder.batches()[0].vertices.empty());
  }
}

TEST_F(DrawingTest, AtlasStampMaskColour) {
  // Invisible gives black under both effects tried. A visible stamp is white by default; with
  // InvisibleBellow its brightness follows its y as max(0, y + 2), so -1.5 gives 0.5 and -3 gives
  // 0.
  struct Case {
    LightingMaskMode mode;
    LightingLayerEffect effect;
    float y;
    float brightness;
  };
  // The last row has to stay last: the check after the loop reads the shared colour it leaves
  // behind.
  const Case cases[] = {
      {LightingMaskMode::Visible, LightingLayerEffect::Default, -5, 1},
      {LightingMaskMode::Invisible, LightingLayerEffect::Default, 5, 0},
      {LightingMaskMode::Invisible, LightingLayerEffect::InvisibleBellow, 5, 0},
      {LightingMaskMode::Visible, LightingLayerEffect::InvisibleBellow, -1, 1},  // max(0, -1 + 2)
      {LightingMaskMode::Visible, LightingLayerEffect::InvisibleBellow, -3, 0},
      {LightingMaskMode::Visible, LightingLayerEffect::InvisibleBellow, -1.5f, 0.5f},
  };
  VirtualSpriteRenderer record;
  record.sprite = StampSprite({0.5f, 0.5f});
  for (const Case& c : cases) {
    recorder.Clear();
    LayerSetting layer;
    layer.effect = c.effect;
    GL::Begin(GL::TRIANGLES);
    LightingGraphics::WithAtlas::DrawSprite(record, layer, c.mode, {0, c.y}, {1, 1}, 0, 0);
    GL::End();
    ASSERT_EQ(recorder.batches()[0].vertices.size(), 6u);
    for (const auto& v : recorder.batches()[0].vertices)
      EXPECT_EQ(v.color, engine::Color(c.brightness, c.brightness, c.brightness, 1)) << "y " << c.y;
  }
  EXPECT_EQ(LightingGraphics::color, engine::Color(0.5f, 0.5f, 0.5f, 1));  // the last bellow colour
}

TEST_F(DrawingTest, DaySpriteStampMovesItsTextureRectangleIn) {
  VirtualSpriteRenderer record;
  record.sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(64, 32), {16, 8, 32, 16}, {0, 0}, 16);
  GL::Begin(GL::TRIANGLES);
  LightingGraphics::WithAtlas::DrawSpriteDay(record, {0, 0}, {1, 1}, 0, 0);
  GL::End();
  // The corners keep the full 2 x 1 units, while the texture rectangle moves in by 4 pixels at the
  // left and bottom and by 8 at the right and top: pixels 20 to 40 of 64 across, 12 to 16 of 32
  // up.
  const float l = (16 + 4) / 64.0f, b = (8 + 4) / 32.0f, r = (48 - 8) / 64.0f, t = (24 - 8) / 32.0f;
  ExpectVertices(recorder.batches()[0],
                 {{{0, 0}, {l, b}}, {{0, 1}, {l, t}}, {{2, 1}, {r, t}}, {{2, 1}, {r, t}}, {{2, 0}, {r, b}}, {{0, 0}, {l, b}}},
                 0);
}

// The shared mesh runs bottom left, bottom right, top right, top left, unlike the immediate-mode
// stamps, and its texture coordinates are listed in that order too. A draw overwrites them for
// whoever comes next, so the order of the calls here matters.
TEST_F(DrawingTest, MeshStampsRewriteTheSharedQuadsTextureCoordinates) {
  const auto& mesh = LightingGraphics::GetRenderMesh();
  EXPECT_EQ(mesh->vertices(), (std::vector<Vector3>{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}));
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
  EXPECT_EQ(&LightingGraphics::GetRenderMesh(), &mesh);

  VirtualSpriteRenderer record;
  record.sprite = StampSprite({0.5f, 0.5f});
  LightingGraphics::WithoutAtlas::DrawSprite(material, record, {0, 0}, {1, 1}, 0, 0);
  EXPECT_EQ(mesh->uv(), (std::vector<Vector2>{{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 1}}));

  // A texture stamp needs a main texture; with one it closes the open batch.
  GL::Begin(GL::TRIANGLES);
  LightingGraphics::WithoutAtlas::DrawTexture(material, {0, 0}, {1, 1}, 0, 0);
  EXPECT_TRUE(GL::inBatch());
  // Still the coordinates of the sprite stamped before: without a main texture nothing was
  // written.
  EXPECT_EQ(mesh->uv()[1], (Vector2{1, 0.5f}));
  material.mainTexture = record.sprite->texture();
  // The rectangle is x, y, width, height, so the right edge is 0.25 + 0.5 = 0.75.
  LightingGraphics::WithoutAtlas::DrawTextureRect(material, {0, 0}, {1, 1}, 0, {0.25f, 0, 0.5f, 1}, 0);
  EXPECT_FALSE(GL::inBatch());
  EXPECT_EQ(mesh->uv(), (std::vector<Vector2>{{0.25f, 0}, {0.75f, 0}, {0.75f, 1}, {0.25f, 1}}));
  LightingGraphics::WithoutAtlas::DrawTexture(material, {0, 0}, {1, 1}, 0, 0);
  EXPECT_EQ(mesh->uv(), (std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

TEST_F(DrawingTest, RendererStampCopiesTheRendererIntoTheSharedRecord) {
  auto* renderer = engine::GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = StampSprite({0, 0});
  renderer->color = {0.5f, 0.25f, 1, 0.75f};
  renderer->flipY = true;
  // The overload taking a renderer fills the shared static record, and the checks below read the
  // stamp's input back from there.
  LightingGraphics::WithoutAtlas::DrawSprite(material, *renderer, {0, 0}, {1, 1}, 0, 0);
  const VirtualSpriteRenderer& record = LightingGraphics::virtualSpriteRenderer;
  EXPECT_EQ(record.sprite, renderer->sprite);
  EXPECT_EQ(record.color, renderer->color);
  EXPECT_EQ(record.material, renderer->sharedMaterial);
  EXPECT_FALSE(record.flipX);
  EXPECT_TRUE(record.flipY);
  EXPECT_NEAR(LightingGraphics::pos2.y, -1, 1e-6);  // the top edge mirrored below the pivot
  // The fixture does not clear the world, so the object made here has to be removed for the tests
  // that follow.
  engine::World::Clear();
}

}  // namespace
