#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "support/clean_world.h"

namespace {

using namespace engine;

std::vector<std::string> seen;  // "frame:Update" or "frame:LateUpdate", when the move was noticed
int frame = 0;

// Enabled after the collider, so each of its hooks follows the collider's check of that phase and
// reads whether it found a move.
class MoveProbe : public Behaviour {
 public:
  LightingCollider2D* collider = nullptr;
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }

 private:
  void Note(const char* phase) {
    if (collider->movement.moved) seen.push_back(std::to_string(frame) + ":" + phase);
  }
};

// Moves its target once, in the given frame and hook.
class Mover : public Behaviour {
 public:
  Transform* target = nullptr;
  int atFrame = -1;
  bool inLateUpdate = false;
  void Update() override {
    if (!inLateUpdate) Move();
  }
  void LateUpdate() override {
    if (inLateUpdate) Move();
  }

 private:
  void Move() {
    if (frame == atFrame) target->SetPosition({3, 1, 0});
  }
};

class LightingColliderRestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ResetWorld();  // one fixed step of 20 ms per frame
    Physics2D::Install();
    Physics2D::gravity = {0, 0};
    seen.clear();
    frame = 0;
  }
  void TearDown() override { test_support::ResetWorld(); }

  static LightingCollider2D* Caster(GameObject* go) {
    go->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    return go->AddComponent<LightingCollider2D>();
  }
  static void Probe(LightingCollider2D* collider) {
    GameObject::Create("Probe")->AddComponent<MoveProbe>()->collider = collider;
  }
  // Runs frames up to and including `last`, counting from the frame after the last one run.
  static void RunTo(int last) {
    while (frame < last) {
      ++frame;
      PlayerLoop::RunFrame();
    }
  }
};

// A caster that stood still rests out of the frame's walks, and a move by a script is noticed in
// the phase the collider's own check would have noticed it in: that same frame, unless the script
// moves it in a LateUpdate that comes after the collider's.
TEST_F(LightingColliderRestTest, AMoveByAScriptIsNoticedInTheCollidersOwnTurn) {
  struct Case {
    const char* name;
    bool moverFirst, inLateUpdate;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"Update, script before the collider", true, false, {"5:Update"}},
      {"Update, script after the collider", false, false, {"5:LateUpdate"}},
      {"LateUpdate, script before the collider", true, true, {"5:LateUpdate"}},
      {"LateUpdate, script after the collider", false, true, {"6:Update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::ResetWorld();
    seen.clear();
    frame = 0;
    Mover* mover = nullptr;
    auto addMover = [&] { mover = GameObject::Create("Mover")->AddComponent<Mover>(); };
    if (c.moverFirst) addMover();
    GameObject* go = GameObject::Create("Caster");
    LightingCollider2D* collider = Caster(go);
    Probe(collider);
    if (!c.moverFirst) addMover();
    mover->target = go->transform();
    mover->atFrame = 5;
    mover->inLateUpdate = c.inLateUpdate;
    RunTo(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:Update"}));  // its first check places it
    EXPECT_TRUE(collider->restingFrameHooks());
    seen.clear();
    RunTo(8);
    EXPECT_EQ(seen, c.expected);
    EXPECT_TRUE(collider->restingFrameHooks());  // still again
  }
}

// Moved by the physics (a body set going) or by its parent's transform, a resting caster is
// noticed in the next check of the frame, as one checked every frame would be.
TEST_F(LightingColliderRestTest, AMoveByThePhysicsOrByAParentIsNoticedThatFrame) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(parent->transform());
  LightingCollider2D* carried = Caster(child);
  GameObject* ball = GameObject::Create("Ball");
  auto* body = ball->AddComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  LightingCollider2D* rolling = Caster(ball);
  Probe(carried);
  auto* ballProbe = GameObject::Create("Probe")->AddComponent<MoveProbe>();
  ballProbe->collider = rolling;
  RunTo(4);
  EXPECT_TRUE(carried->restingFrameHooks());
  EXPECT_TRUE(rolling->restingFrameHooks());
  seen.clear();

  parent->transform()->SetPosition({0, 2, 0});  // between frames 4 and 5
  RunTo(5);
  EXPECT_EQ(seen, (std::vector<std::string>{"5:Update"}));
  seen.clear();
  RunTo(7);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(carried->restingFrameHooks());

  body->SetVelocity({1, 0});  // the fixed step of frame 8 moves it, before the frame's Update
  RunTo(8);
  EXPECT_EQ(seen, (std::vector<std::string>{"8:Update"}));
  body->SetVelocity({0, 0});
  seen.clear();
  RunTo(9);  // frame 9's step still moves it, by the last bit of the rolling body
  RunTo(12);
  EXPECT_TRUE(rolling->restingFrameHooks());
}

// A caster whose shape follows its sprite renderer (its sprite or flips, of which nothing is told)
// never rests, so a new sprite is noticed at the next check.
TEST_F(LightingColliderRestTest, ACasterShapedByItsSpriteIsCheckedEveryFrame) {
  auto texture = std::make_shared<Texture2D>(4, 4);
  auto first = Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4);
  auto second = Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.5f}, 4);
  GameObject* go = GameObject::Create("Sprite caster");
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->sprite = first;
  LightingCollider2D* collider = go->AddComponent<LightingCollider2D>();
  collider->shape.maskType = MaskType::Sprite;
  collider->Initialize();
  Probe(collider);
  RunTo(4);
  EXPECT_FALSE(collider->restingFrameHooks());
  seen.clear();
  renderer->sprite = second;
  RunTo(5);
  EXPECT_EQ(seen, (std::vector<std::string>{"5:Update"}));
}

}  // namespace
