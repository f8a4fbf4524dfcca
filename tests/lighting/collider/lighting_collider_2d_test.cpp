/*
 * Tests which casters a light reaches, when a moved caster makes lights redraw, what the shadow
 * and mask passes emit, and which collision events casters receive. No test here runs whole
 * frames: it builds lights, boxes and bare buffers, calls the check, pass or event update itself,
 * and reads update flags, recorded GL vertices, static counters or an event log. Where a
 * collider's recorded place matters, a changed transform is therefore followed by Update(). Two
 * derived fixtures reduce a mask to one brightness and a shadow to a vertex count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/gl.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/collider/light_collision_events.h"
#include "lighting/collider/lighting_buffer_collider.h"
#include "lighting/collider/shadow_occlusion.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/source/lighting_source_2d.h"
#include "support/clean_world.h"

namespace {

using namespace engine;

// The collider list and the debug counters are static, so the world is reset on both sides of each
// test and the counters are cleared before it. Exact expectations such as a culled count of 1
// depend on that.
class LightingCollider2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ResetWorld();
    LightingDebug::Reset();
  }
  void TearDown() override { test_support::ResetWorld(); }

  static LightingSource2D* Light(Vector3 position, float size) {
    auto* go = GameObject::Create("Light");
    go->transform()->SetPosition(position);
    auto* light = go->AddComponent<LightingSource2D>();
    light->lightSize = size;
    light->layerSetting = {LayerSetting{}};
    // Cleared so that a later true is the work of the step under test and not of the light's
    // creation.
    light->movement.update = false;
    return light;
  }

  // A buffer serving the light, without a texture or camera (the passes only read its light).
  static LightingBuffer2D* BufferFor(LightingSource2D* light) {
    auto* buffer = GameObject::Create("Buffer")->AddComponent<LightingBuffer2D>();
    buffer->lightSource = light;
    return buffer;
  }

  static LightingCollider2D* Box(Vector3 position, Vector2 size = {1, 1}, const char* name = "Box") {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go->AddComponent<LightingCollider2D>();
  }

  static void MoveTo(LightingCollider2D* collider, Vector3 position) {
    collider->transform()->SetPosition(position);
    collider->Update();  // the placement check of the frame
  }
};

// The reach here is 2 + 1.5 * 5 = 9.5. A light 10 away is beyond it and raises the culled counter;
// one at exactly 9.5 is within, so the limit is inclusive, and leaves the counter alone. A buffer
// without a light sees nothing.
TEST_F(LightingCollider2DTest, ReachIsTheBoundingDistancePlusOneAndAHalfLightSizes) {
  auto* go = GameObject::Create("Disc");
  go->AddComponent<CircleCollider2D>()->SetRadius(2);  // bounding distance 2
  auto* collider = go->AddComponent<LightingCollider2D>();
  LightingBuffer2D* buffer = BufferFor(Light({10, 0, 0}, 5));
  EXPECT_FALSE(collider->isVisibleForLight(*buffer));  // 10 > 2 + 7.5
  EXPECT_EQ(LightingDebug::culled, 1);
  buffer->lightSource->transform()->SetPosition({9.5f, 0, 0});
  EXPECT_TRUE(collider->isVisibleForLight(*buffer));
  EXPECT_EQ(LightingDebug::culled, 1);
  buffer->lightSource = nullptr;
  EXPECT_FALSE(collider->isVisibleForLight(*buffer));
}

// Shadows fall away from the light: an object beside the buffer's square draws nothing into it,
// and a redraw's plan leaves it out. Drawn plainly, it is drawn (outside the buffer).
TEST_F(LightingCollider2DTest, AShadowIsDrawnOnlyByObjectsOverlappingTheBuffer) {
  // The light's size of 5 makes the square run from -5 to 5. The first box spans x from 5.7 to 6.7
  // and stays outside, while the second has its lower edge at 5.5 - 0.5 = 5, which already counts
  // as overlapping.
  LightingBuffer2D* buffer = BufferFor(Light({0, 0, 0}, 5));
  LightingCollider2D* beside = Box({6.2f, 0, 0});  // within reach, outside the square
  LightingCollider2D* overlapping = Box({0, 5.5f, 0});
  EXPECT_TRUE(beside->isVisibleForLight(*buffer));
  EXPECT_FALSE(beside->OverlapsBuffer(*buffer));
  EXPECT_TRUE(overlapping->OverlapsBuffer(*buffer));
  auto vertices = [&](LightingCollider2D& id) {
    GLRecorder recorder;
    GL::Begin(GL::TRIANGLES);
    LightingBufferCollider::Shadow(*buffer, id, 5 * std::sqrt(2.0f), 0);
    GL::End();
    return recorder.batches().empty() ? 0 : recorder.batches().back().vertices.size();
  };
  EXPECT_GT(vertices(*beside), 0u);
  LightingBufferPlan plan;
  plan.skipOutside = true;
  // The plan is in force for as long as this object lives, so it needs a name: an unnamed
  // temporary would end on this line, and the counts below would be taken without the plan.
  const LightingBufferPlan::Scope leavingOut(plan);
  EXPECT_EQ(vertices(*beside), 0u);
  EXPECT_GT(vertices(*overlapping), 0u);
}

TEST_F(LightingCollider2DTest, MovesBelowTheThresholdAreNotMoves) {
  LightingCollider2D* collider = Box({5, 5, 0});
  collider->movement.Update(*collider);
  EXPECT_TRUE(collider->movement.moved);  // first check after enabling
  collider->movement.Update(*collider);
  EXPECT_FALSE(collider->movement.moved);
  // This is still a different float from 5, so it takes a threshold and not mere rounding to
  // ignore the step.
  collider->transform()->SetPosition({5.000001f, 5, 0});
  collider->movement.Update(*collider);
  EXPECT_FALSE(collider->movement.moved);
  collider->transform()->SetPosition({5.001f, 5, 0});
  collider->movement.Update(*collider);
  EXPECT_TRUE(collider->movement.moved);
  collider->transform()->SetEulerAngles({0, 0, 1e-3f});
  collider->movement.Update(*collider);
  EXPECT_TRUE(collider->movement.moved);  // any turn
}

// A caster that jumps away leaves the lights at its old place to drop its shadow there.
TEST_F(LightingCollider2DTest, AMoveRedrawsTheLightsNearTheOldAndTheNewPlace) {
  LightingCollider2D* collider = Box({2, 0, 0});
  LightingSource2D* left = Light({0, 0, 0}, 5);
  LightingSource2D* right = Light({30, 0, 0}, 5);
  LightingSource2D* otherLayers = Light({1, 0, 0}, 5);
  otherLayers->layerSetting = {std::nullopt, LayerSetting{}};  // draws layer index 1 only
  // The first check after enabling counts as a move, so the light 2 units away redraws. The one at
  // 30 is out of reach, and the one at 1 has nothing at the collider's layer index.
  collider->Update();
  EXPECT_TRUE(left->movement.update);
  EXPECT_FALSE(right->movement.update);
  EXPECT_FALSE(otherLayers->movement.update);

  left->movement.update = false;
  collider->Update();  // still: nothing to redraw
  EXPECT_FALSE(left->movement.update);

  // The box ends up 28 from the left light, far past its reach, so that flag can only come from
  // the old place at distance 2. The right light is now 2 away.
  MoveTo(collider, {28, 0, 0});
  EXPECT_TRUE(left->movement.update);  // old place
  EXPECT_TRUE(right->movement.update);  // new place
  left->movement.update = right->movement.update = false;

  collider->SetEnabled(false);  // switched off: its lights redraw without it
  EXPECT_TRUE(right->movement.update);
  EXPECT_FALSE(left->movement.update);
  EXPECT_TRUE(LightingCollider2D::GetList().empty());
}

TEST_F(LightingCollider2DTest, LayersAreMatchedByTheirPlaceInTheLightsList) {
  LightingCollider2D* collider = Box({0, 0, 0});
  collider->lightingCollisionLayer = LightingLayer::Layer2;
  collider->lightingMaskLayer = LightingLayer::Layer3;
  LightingSource2D* light = Light({0, 0, 0}, 5);
  struct Case {
    std::vector<std::optional<LayerSetting>> layers;
    bool drawn;
  };
  LayerSetting shadowOnly, maskOnly;
  shadowOnly.type = LightingLayerType::ShadowOnly;
  maskOnly.type = LightingLayerType::MaskOnly;
  LayerSetting namedLayer2 = maskOnly;
  namedLayer2.layerID = LightingLayer::Layer2;  // the name is not compared
  // A layer stands for an index in the light's list: Layer2 for shadows means index 1, Layer3 for
  // masks means index 2. An empty slot draws nothing but keeps later entries at their index. The
  // type must fit too, so a mask-only entry at index 1 does not draw this collider.
  const std::vector<Case> cases = {
      {{LayerSetting{}}, false},
      {{std::nullopt, shadowOnly}, true},
      {{std::nullopt, maskOnly}, false},
      {{std::nullopt, std::nullopt, maskOnly}, true},
      {{std::nullopt, std::nullopt, shadowOnly}, false},
      {{std::nullopt, std::nullopt, LayerSetting{}}, true},
      {{namedLayer2}, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    light->layerSetting = cases[i].layers;
    EXPECT_EQ(collider->DrawOrNot(*light), cases[i].drawn) << "case " << i;
  }
}

// Brightness of the shape mask, read from the vertex colours it emits.
class ColliderMaskTest : public LightingCollider2DTest {
 protected:
  // Runs the mask pass for a box at the origin under a light at height lightY and returns the red
  // value its vertices share. An empty result gives -1, which no expected brightness equals.
  float MaskBrightness(LightingMaskMode mode, LightingLayerEffect effect, float lightY, float distance = 1) {
    LightingCollider2D* collider = Box({0, 0, 0});
    collider->shape.maskType = MaskType::Collider;
    collider->maskMode = mode;
    LightingBuffer2D* buffer = BufferFor(Light({0, lightY, 0}, 5));
    LayerSetting layer;
    layer.effect = effect;
    layer.maskEffectDistance = distance;
    GLRecorder recorder;
    GL::Begin(GL::TRIANGLES);
    LightingBufferCollider::Mask(*buffer, *collider, layer, 0.25f);
    GL::End();
    EXPECT_EQ(recorder.batches().size(), 1u);
    const auto& vertices = recorder.batches().front().vertices;
    EXPECT_FALSE(vertices.empty());
    EXPECT_EQ(vertices.size() % 3, 0u);
    for (const auto& v : vertices) {
      EXPECT_EQ(v.position.z, 0.25f);
      EXPECT_EQ(v.color.r, vertices.front().color.r);
    }
    return vertices.empty() ? -1 : vertices.front().color.r;
  }
};

// With a distance of 1, brightness is the box's height relative to the light plus 2, held between
// 0 and 1: a light at 1.5 gives 0.5, one at 3 gives -1 and so 0. Invisible mode wins over the
// effect, since a light at 1 would otherwise give 1.
TEST_F(ColliderMaskTest, InvisibleIsBlackAndInvisibleBelowDimsByTheLightsHeight) {
  EXPECT_EQ(MaskBrightness(LightingMaskMode::Visible, LightingLayerEffect::Default, 3), 1);
  EXPECT_EQ(MaskBrightness(LightingMaskMode::Invisible, LightingLayerEffect::Default, 0), 0);
  EXPECT_EQ(MaskBrightness(LightingMaskMode::Invisible, LightingLayerEffect::InvisibleBellow, 1), 0);
  EXPECT_EQ(MaskBrightness(LightingMaskMode::Visible, LightingLayerEffect::InvisibleBellow, 1), 1);  // -1 + 2
  EXPECT_EQ(MaskBrightness(LightingMaskMode::Visible, LightingLayerEffect::InvisibleBellow, 3), 0);  // -3 + 2
  EXPECT_FLOAT_EQ(MaskBrightness(LightingMaskMode::Visible, LightingLayerEffect::InvisibleBellow, 1.5f), 0.5f);
  // A distance of 0 gives a brightness between 0 and 1, never NaN or infinity.
  EXPECT_EQ(MaskBrightness(LightingMaskMode::Visible, LightingLayerEffect::InvisibleBellow, 1, 0), 0);
  EXPECT_EQ(MaskBrightness(LightingMaskMode::Visible, LightingLayerEffect::InvisibleBellow, -1, 0), 1);
  EXPECT_EQ(MaskBrightness(LightingMaskMode::Visible, LightingLayerEffect::InvisibleBellow, 0, 0), 0);
}

TEST_F(ColliderMaskTest, TheMaskIsTheShapesTrianglesRelativeToTheLight) {
  LightingCollider2D* collider = Box({3, 1, 0}, {2, 2});
  collider->shape.maskType = MaskType::Collider;
  LightingBuffer2D* buffer = BufferFor(Light({1, 1, 0}, 5));
  GLRecorder recorder;
  GL::Begin(GL::TRIANGLES);
  LightingBufferCollider::Mask(*buffer, *collider, LayerSetting{}, 0);
  collider->shape.maskType = MaskType::Sprite;  // no triangles of its own
  LightingBufferCollider::Mask(*buffer, *collider, LayerSetting{}, 0);
  GL::End();
  float minX = 1e9f, maxX = -1e9f;
  for (const auto& v : recorder.batches().front().vertices) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
  }
  // The box spans x from 2 to 4; less the light's x of 1, that is 1 to 3. The sprite call does not
  // raise the generation count.
  EXPECT_NEAR(minX, 1, 1e-2);
  EXPECT_NEAR(maxX, 3, 1e-2);
  EXPECT_EQ(LightingDebug::maskGenerations, 1);
}

// The events one collider receives.
struct EventLog {
  std::vector<LightingEventState> states;
  std::vector<std::size_t> points;
  // The callback holds this log's address, so the log must stay in place while events can arrive;
  // moving it after Attach would leave the callback writing to the old place.
  void Attach(LightingCollider2D* collider) {
    collider->AddEvent([this](const LightCollision2D& c) {
      states.push_back(c.lightingEventState);
      points.push_back(c.pointsColliding.size());
    });
  }
};

using S = LightingEventState;

// Three updates in place give one enter and two stays, each with the box's four corners. At 20 the
// box is past the light, so the next update sends an exit without points, and the fifth has
// nothing left to report.
TEST_F(LightingCollider2DTest, ALitColliderIsToldEnterThenStayThenExit) {
  LightingSource2D* light = Light({0, 0, 0}, 5);
  LightingCollider2D* collider = Box({2, 0, 0});
  EventLog log;
  log.Attach(collider);
  for (int frame = 0; frame < 3; ++frame) LightCollisionEvents::Update(*light);
  MoveTo(collider, {20, 0, 0});
  LightCollisionEvents::Update(*light);
  LightCollisionEvents::Update(*light);
  EXPECT_EQ(log.states, (std::vector<S>{S::OnCollisionEnter, S::OnCollision, S::OnCollision, S::OnCollisionExit}));
  EXPECT_EQ(log.points, (std::vector<std::size_t>{4, 4, 4, 0}));
  EXPECT_TRUE(light->lightignEventCache.empty());
}

TEST_F(LightingCollider2DTest, TwoCollidersLeavingTogetherAreBothToldInThatFrame) {
  LightingSource2D* light = Light({0, 0, 0}, 5);
  LightingCollider2D* a = Box({2, 0, 0}, {1, 1}, "A");
  LightingCollider2D* b = Box({-2, 1, 0}, {1, 1}, "B");
  LightingCollider2D* c = Box({0, -3, 0}, {1, 1}, "C");
  EventLog logA, logB, logC;
  logA.Attach(a);
  logB.Attach(b);
  logC.Attach(c);
  LightCollisionEvents::Update(*light);
  // Two entries leave the cache in one update. Dropping one during the walk must not make the walk
  // step over the other, so both logs need their exit already, while C, which stayed, is told a
  // plain stay.
  MoveTo(a, {40, 0, 0});
  MoveTo(b, {-40, 0, 0});
  LightCollisionEvents::Update(*light);
  EXPECT_EQ(logA.states, (std::vector<S>{S::OnCollisionEnter, S::OnCollisionExit}));
  EXPECT_EQ(logB.states, (std::vector<S>{S::OnCollisionEnter, S::OnCollisionExit}));
  EXPECT_EQ(logC.states, (std::vector<S>{S::OnCollisionEnter, S::OnCollision}));

  // Both cached ones gone at once, and nothing left lit.
  MoveTo(c, {0, 40, 0});
  LightCollisionEvents::Update(*light);
  EXPECT_EQ(logC.states.back(), S::OnCollisionExit);
  EXPECT_TRUE(light->lightignEventCache.empty());
}

TEST_F(LightingCollider2DTest, AColliderInAnothersEdgeShadowIsToldNothing) {
  LightingSource2D* light = Light({0, 0, 0}, 10);
  LightingCollider2D* hidden = Box({6, 0, 0}, {1, 1}, "Behind");
  EventLog log;
  log.Attach(hidden);
  LightCollisionEvents::Update(*light);  // lit while nothing stands in front
  // Added after the first update, so the hidden box is lit first and then receives an exit without
  // having moved. The wall's far corners at (3.25, ±4) put the shadow's edge about 7.4 up and down
  // at x 6, well past the box's 0.5.
  LightingCollider2D* wall = Box({3, 0, 0}, {0.5f, 8}, "Wall");
  EventLog wallLog;
  wallLog.Attach(wall);
  LightCollisionEvents::Update(*light);
  LightCollisionEvents::Update(*light);
  EXPECT_EQ(log.states, (std::vector<S>{S::OnCollisionEnter, S::OnCollisionExit}));
  EXPECT_EQ(wallLog.states, (std::vector<S>{S::OnCollisionEnter, S::OnCollision}));
}

// A caster with a corner at the light: that edge end has no direction to be pushed along and
// stays where it is, so the edge hides nothing; colliders in open view are still lit.
TEST_F(LightingCollider2DTest, ACasterCornerAtTheLightHidesNothingInOpenView) {
  LightingSource2D* light = Light({0, 0, 0}, 10);
  Box({-0.5f, -0.5f, 0}, {1, 1}, "Corner");
  const Vector3 open[] = {{3, 0.5f, 0}, {3, 3, 0}, {0.5f, 3, 0}, {-3, 0.5f, 0}, {0.5f, -3, 0}, {-3, 3, 0}, {3, -3, 0}};
  // Sized up front and never grown: Attach stores each element's address, and a reallocation would
  // leave the callbacks pointing at freed memory.
  std::vector<EventLog> logs(std::size(open));
  for (std::size_t i = 0; i < std::size(open); ++i) logs[i].Attach(Box(open[i], {0.5f, 0.5f}, "Open"));
  LightCollisionEvents::Update(*light);
  for (std::size_t i = 0; i < std::size(open); ++i)
    EXPECT_EQ(logs[i].states, (std::vector<S>{S::OnCollisionEnter})) << open[i].x << ", " << open[i].y;
}

// Mesh kinds and objects without a 2D collider have no outline here: no event, no failure.
TEST_F(LightingCollider2DTest, CollidersWithoutAnOutlineAreSkippedByTheEvents) {
  LightingSource2D* light = Light({0, 0, 0}, 5);
  LightingCollider2D* mesh = Box({1, 0, 0});
  mesh->shape.colliderType = ColliderType::Mesh;
  engine::LogCapture quiet;
  auto* bare = GameObject::Create("Bare")->AddComponent<LightingCollider2D>();
  bare->transform()->SetPosition({-1, 0, 0});
  LightingCollider2D* lit = Box({0, 2, 0});
  EventLog meshLog, bareLog, litLog;
  meshLog.Attach(mesh);
  bareLog.Attach(bare);
  litLog.Attach(lit);
  LightCollisionEvents::Update(*light);
  EXPECT_TRUE(meshLog.states.empty());
  EXPECT_TRUE(bareLog.states.empty());
  EXPECT_EQ(litLog.states, (std::vector<S>{S::OnCollisionEnter}));
}

// A destroyed collider in a light's cache reads as none and is dropped without an event.
TEST_F(LightingCollider2DTest, ADestroyedCachedColliderIsDroppedQuietly) {
  LightingSource2D* light = Light({0, 0, 0}, 5);
  LightingCollider2D* collider = Box({2, 0, 0});
  LightCollisionEvents::Update(*light);
  ASSERT_EQ(light->lightignEventCache.size(), 1u);
  Object::DestroyImmediate(collider->gameObject());
  EXPECT_FALSE(light->lightignEventCache.front());
  LightCollisionEvents::Update(*light);
  EXPECT_TRUE(light->lightignEventCache.empty());
}

// An exit handler that destroys another collider leaving in the same frame: that one is told
// nothing, the walk goes on, and the cache ends empty.
TEST_F(LightingCollider2DTest, AnExitHandlerMayDestroyAnotherLeavingCollider) {
  LightingSource2D* light = Light({0, 0, 0}, 5);
  LightingCollider2D* first = Box({2, 0, 0}, {1, 1}, "First");
  LightingCollider2D* second = Box({-2, 0, 0}, {1, 1}, "Second");
  LightingCollider2D* third = Box({0, -2, 0}, {1, 1}, "Third");
  EventLog firstLog, secondLog, thirdLog;
  firstLog.Attach(first);
  secondLog.Attach(second);
  thirdLog.Attach(third);
  // Runs inside the exit walk of the second update below. An entry still waiting in that walk can
  // therefore turn to none, and has to be looked at again when its turn comes; second's log
  // accordingly ends with its enter.
  first->AddEvent([second](const LightCollision2D& c) {
    if (c.lightingEventState == S::OnCollisionExit) Object::DestroyImmediate(second->gameObject());
  });
  LightCollisionEvents::Update(*light);
  ASSERT_EQ(light->lightignEventCache.size(), 3u);
  MoveTo(first, {40, 0, 0});
  MoveTo(second, {-40, 0, 0});
  MoveTo(third, {0, -40, 0});
  LightCollisionEvents::Update(*light);
  EXPECT_EQ(firstLog.states, (std::vector<S>{S::OnCollisionEnter, S::OnCollisionExit}));
  EXPECT_EQ(secondLog.states, (std::vector<S>{S::OnCollisionEnter}));
  EXPECT_EQ(thirdLog.states, (std::vector<S>{S::OnCollisionEnter, S::OnCollisionExit}));
  EXPECT_TRUE(light->lightignEventCache.empty());
}

}  // namespace

namespace {

using namespace engine;

class ShadowOcclusionTest : public LightingCollider2DTest {
 protected:
  // The vertices the collider's shadow pass emits with occlusion found for the layer, or
  // without (as in the sorted order).
  static std::size_t ShadowVertices(LightingBuffer2D& buffer, LightingCollider2D& id, bool occlusion) {
    GLRecorder recorder;
    LightingBufferPlan plan;
    plan.cutOccluded = true;
    const LightingBufferPlan::Scope cutting(plan);
    // The cutting plan is in force either way; what differs is whether occlusion has been found
    // for the layer. Without this call nothing is cut, which gives the count to compare with.
    if (occlusion) ShadowOcclusion::Begin(buffer, 0);
    GL::Begin(GL::TRIANGLES);
    LightingBufferCollider::Shadow(buffer, id, 10 * std::sqrt(2.0f), 0);
    GL::End();
    ShadowOcclusion::End();
    return recorder.batches().empty() ? 0 : recorder.batches().front().vertices.size();
  }
};

// To be left out, a caster's angles with penumbra must fall within the wall's, and it must lie
// beyond the wall's farthest corner. The hidden box needs about 5 + 15 = 20 of the 31 degrees. The
// one near the edge reaches about 29 before its penumbra, which carries it past 31. The small box
// starts at 3.6, nearer than the far corners at 3.8, so it is still drawn.
TEST_F(ShadowOcclusionTest, ACasterWhollyInANearerCastersUmbraIsLeftOut) {
  LightingBuffer2D* buffer = BufferFor(Light({0, 0, 0}, 10));
  Box({3, 0, 0}, {1, 3}, "Wall");  // ±31° as seen from the light, at most 3.8 away
  LightingCollider2D* hidden = Box({6, 0, 0}, {1, 1}, "Behind");  // ±5° and its penumbra of 15°
  LightingCollider2D* edge = Box({6, 2.5f, 0}, {1, 1}, "Near the umbra's edge");  // its penumbra reaches out
  LightingCollider2D* beside = Box({0, 6, 0}, {1, 1}, "Beside");
  LightingCollider2D* near = Box({3.7f, 0, 0}, {0.2f, 0.2f}, "Nearer than the wall's far corners");
  EXPECT_EQ(ShadowVertices(*buffer, *hidden, true), 0u);
  EXPECT_GT(ShadowVertices(*buffer, *hidden, false), 0u);
  EXPECT_GT(ShadowVertices(*buffer, *edge, true), 0u);
  EXPECT_GT(ShadowVertices(*buffer, *beside, true), 0u);
  EXPECT_GT(ShadowVertices(*buffer, *near, true), 0u);
  // Another layer's casters hide nothing.
  hidden->lightingCollisionLayer = LightingLayer::Layer2;
  LightingBufferPlan plan;
  plan.cutOccluded = true;
  const LightingBufferPlan::Scope cutting(plan);
  // Index 1 is where Layer2 belongs. The wall is still on its default layer, so it does not count
  // here. IsHidden is asked before End, while this result holds.
  ShadowOcclusion::Begin(*buffer, 1);
  EXPECT_FALSE(ShadowOcclusion::IsHidden(*hidden));
  ShadowOcclusion::End();
}

}  // namespace
