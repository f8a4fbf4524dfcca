#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

TEST_F(PhysicsTest, TransformFollowsTheBodyAndCodeMovesTheBody) {
  auto* ball = Ball({1, 2}, {5, 0});
  Frames(10);  // ten steps of 20 ms
  // 5 units per second for 0.2 s is 1 unit, so x goes from 1 to 2.
  EXPECT_NEAR(ball->transform()->position().x, 2, 1e-4f);
  EXPECT_NEAR(ball->transform()->position().y, 2, 1e-4f);

  // Writing the transform relocates the body but keeps its velocity: the next step starts at -3
  // and adds 5 × 0.02 = 0.1.
  ball->transform()->SetPosition(Vector3{-3, 1, 0});
  Frames(1);
  auto* rb = ball->GetComponent<Rigidbody2D>();
  EXPECT_NEAR(rb->position().x, -3 + 0.1f, 1e-4f);
  EXPECT_NEAR(ball->transform()->position().x, -3 + 0.1f, 1e-4f);

  // A body at rest leaves its transform untouched, so change detection stays quiet.
  rb->SetVelocity({0, 0});
  Frames(1);
  auto version = ball->transform()->version();
  Frames(5);
  EXPECT_EQ(ball->transform()->version(), version);
}

TEST_F(PhysicsTest, GravityPullsDynamicBodiesOnly) {
  Physics2D::gravity = {0, -10};
  struct Case {
    RigidbodyType2D type;
    float gravityScale;
    float expectedVelocityY;
  };
  for (Case c : {Case{RigidbodyType2D::Dynamic, 1, -10}, Case{RigidbodyType2D::Dynamic, 0, 0},
                 Case{RigidbodyType2D::Dynamic, 2, -20}, Case{RigidbodyType2D::Kinematic, 1, 0},
                 Case{RigidbodyType2D::Static, 1, 0}}) {
    auto* go = GameObject::Create("Body");
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(c.type);
    rb->SetGravityScale(c.gravityScale);
    go->AddComponent<CircleCollider2D>();
    // Fifty steps make one second, so the expected speed is simply gravity × scale, such as -10 ×
    // 2 = -20.
    Frames(50);
    EXPECT_NEAR(rb->velocity().y, c.expectedVelocityY, 0.01f) << static_cast<int>(c.type) << " " << c.gravityScale;
    // Each case puts its body at the same default place, so bodies left over would overlap the
    // next one.
    World::Clear();
  }
}

TEST_F(PhysicsTest, CollidersJoinTheNearestBodyAndLeaveItWhenItGoes) {
  auto* root = GameObject::Create("Root");
  auto* child = GameObject::Create("Child");
  child->transform()->SetParent(root->transform());
  child->transform()->SetLocalPosition({2, 0, 0});
  auto* box = child->AddComponent<BoxCollider2D>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);

  auto* rb = root->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  // A body added to the parent takes over the child's existing collider at once, before a frame
  // has run.
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_TRUE(Physics2D::OverlapPoint({2, 0}) == box);

  // The body carries its child's shape along.
  rb->SetVelocity({0, 5});
  Frames(10);
  EXPECT_NEAR(child->transform()->position().y, 1, 1e-4f);
  // The default box is 1 × 1, so after rising 1 unit it covers y = 0.5 to 1.5.
  EXPECT_TRUE(box->OverlapPoint({2, 1}));
  EXPECT_FALSE(box->OverlapPoint({2, -0.6f}));

  Object::DestroyImmediate(rb);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_TRUE(Physics2D::OverlapPoint({2, 1}) == box);

  // A static collider follows its transform.
  root->transform()->SetPosition(Vector3{0, -4, 0});
  Frames(1);
  EXPECT_TRUE(Physics2D::OverlapPoint({2, -4}) == box);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 1}), nullptr);
}

TEST_F(PhysicsTest, SettingsSurviveDeactivation) {
  auto* ball = Ball({0, 0}, {3, 4});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->SetMass(2.5f);
  ball->SetActive(false);
  Frames(5);
  EXPECT_EQ(ball->transform()->position(), (Vector3{0, 0, 0}));
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  ball->SetActive(true);
  EXPECT_NEAR(rb->velocity().x, 3, 1e-5f);
  EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
  // The velocity kept through the inactive frames carries on: 3 × 5 × 0.02 = 0.3.
  Frames(5);
  EXPECT_NEAR(ball->transform()->position().x, 0.3f, 1e-4f);
}

TEST_F(PhysicsTest, FrozenAxesHoldInsideTheSolver) {
  // A dynamic paddle that only moves up and down: the ball bounces off it as off a wall, and
  // a ceiling stops it.
  Wall("Ceiling", {4, 3.5f}, {4, 1});
  auto* paddle = GameObject::Create("Paddle");
  paddle->transform()->SetPosition(Vector3{4, 0, 0});
  auto* body = paddle->AddComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetConstraints(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
  paddle->AddComponent<BoxCollider2D>()->SetSize({0.5f, 2});
  auto* ball = Ball({0, 0.3f}, {6, 0});
  // The ball's centre reaches x = 3.5 after about 30 frames, which leaves time to see it fly back.
  Frames(60);
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().x, -6, 0.05f);
  EXPECT_NEAR(paddle->transform()->position().x, 4, 1e-3f);
  EXPECT_NEAR(paddle->transform()->eulerAngles().z, 0, 1e-3f);

  body->SetVelocity({0, 5});
  // Unhindered, 1.2 s at 5 units per second would lift the paddle 6 units, well past the ceiling.
  Frames(60);
  EXPECT_NEAR(paddle->transform()->position().x, 4, 1e-3f);
  EXPECT_NEAR(paddle->transform()->position().y, 2, 0.02f);  // its top against the ceiling at y = 3

  // Moved by code, it holds at its new place.
  paddle->transform()->SetPosition(Vector3{-2, 0, 0});
  // This velocity lies along the frozen axis; without the constraint ten frames would move the
  // paddle 0.6 units.
  body->SetVelocity({3, 0});
  Frames(10);
  EXPECT_NEAR(paddle->transform()->position().x, -2, 1e-3f);
}

// Static colliders that stood still for many steps are found where code then puts them, moved by
// their own transform or by one above it, and the step simulates them there.
TEST_F(PhysicsTest, AStaticColliderStillForLongIsSteppedWhereCodeMovesIt) {
  for (bool byParent : {false, true}) {
    SCOPED_TRACE(byParent ? "moved by its parent" : "moved by itself");
    World::Clear();
    GameObject* holder = GameObject::Create("Holder");
    GameObject* wall = Wall("Wall", {0, -10}, {0.5f, 4});
    wall->transform()->SetParent(holder->transform());
    GameObject* ball = Ball({0, 0}, {5, 0});
    Frames(10);  // the wall stands still meanwhile, the ball passes where it will be
    ball->transform()->SetPosition(Vector3{0, 0, 0});
    if (byParent)
      holder->transform()->SetPosition(Vector3{3, 10, 0});
    else
      wall->transform()->SetPosition(Vector3{3, 0, 0});
    Frames(40);
    EXPECT_LT(ball->GetComponent<Rigidbody2D>()->velocity().x, 0);  // bounced off the moved wall
    EXPECT_LT(ball->transform()->position().x, 2.5f);
  }
}

// A body standing still for many steps follows code that moves its transform or one above it.
TEST_F(PhysicsTest, ABodyStillForLongFollowsItsTransformMovedByCode) {
  for (bool byParent : {false, true}) {
    SCOPED_TRACE(byParent ? "moved by its parent" : "moved by itself");
    World::Clear();
    GameObject* holder = GameObject::Create("Holder");
    GameObject* crate = Wall("Crate", {1, 1}, {1, 1});
    crate->transform()->SetParent(holder->transform());
    auto* rb = crate->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    Frames(10);
    if (byParent)
      holder->transform()->SetPosition(Vector3{4, 0, 0});
    else
      crate->transform()->SetPosition(Vector3{5, 1, 0});
    Frames(1);
    EXPECT_NEAR(rb->position().x, 5, 1e-4f);
    EXPECT_NEAR(rb->position().y, 1, 1e-4f);
  }
}
