#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

namespace {

// A closed room: walls left and right at x = ±5, floor and ceiling at y = ±3.
void Room() {
  for (auto [name, at, size] : {std::tuple{"Left", Vector2{-5.5f, 0}, Vector2{1, 8}},
                                {"Right", Vector2{5.5f, 0}, Vector2{1, 8}},
                                {"Floor", Vector2{0, -3.5f}, Vector2{12, 1}},
                                {"Ceiling", Vector2{0, 3.5f}, Vector2{12, 1}}}) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider2D>()->SetSize(size);
  }
}

// Scores like a goal: counts entering balls, and remembers what else came in.
struct GoalProbe : Behaviour {
  int balls = 0;
  std::vector<std::string> others;
  void OnTriggerEnter2D(Collider2D* other) override {
    if (other->gameObject()->CompareTag("Ball")) ++balls;
    else others.push_back(other->gameObject()->tag);
  }
};

}  // namespace

TEST_F(PhysicsTest, BouncyBallKeepsItsSpeedBetweenWalls) {
  Room();
  for (Vector2 v : {Vector2{8, 0}, Vector2{6, 4.5f}, Vector2{-3, 9}}) {
    auto* ball = Ball({0, 0}, v);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    float speed = v.magnitude();
    int xFlips = 0;
    float lastX = v.x;
    for (int i = 0; i < 400; ++i) {
      Frames(1);
      Vector2 now = rb->velocity();
      EXPECT_NEAR(now.magnitude(), speed, speed * 0.01f) << "frame " << i << " start velocity " << v.x << "," << v.y;
      if (now.x * lastX < 0) ++xFlips;
      lastX = now.x;
      Vector3 p = ball->transform()->position();
      ASSERT_LT(std::abs(p.x), 5.0f);
      ASSERT_LT(std::abs(p.y), 3.0f);
    }
    EXPECT_GE(xFlips, 2);
    Object::DestroyImmediate(ball);
  }
}

TEST_F(PhysicsTest, TriggerReportsOneEnterPerEntryAndNamesWhatCameIn) {
  auto* goal = Wall("Goal", {3, 0}, {1, 4});
  goal->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto* probe = goal->AddComponent<GoalProbe>();
  auto* log = goal->AddComponent<ContactLog>();

  auto* ball = Ball({0, 0}, {5, 0});
  Frames(40);  // in at about x = 2.25 and through, out past x = 3.75
  EXPECT_EQ(probe->balls, 1);
  EXPECT_EQ(log->Count("trigger-enter:Ball"), 1);
  EXPECT_EQ(log->Count("trigger-exit:Ball"), 1);

  ball->GetComponent<Rigidbody2D>()->SetVelocity({-5, 0});
  Frames(40);
  EXPECT_EQ(probe->balls, 2);

  // A body without the tag reaches the same callback; the receiver tells it apart.
  auto* paddle = Ball({0, 1}, {5, 0});
  paddle->name = "Paddle";
  paddle->tag = "Paddle";
  Frames(30);
  EXPECT_EQ(probe->balls, 2);
  EXPECT_EQ(probe->others, std::vector<std::string>{"Paddle"});
}

TEST_F(PhysicsTest, PaddleHitReportsContactPointNormalAndRelativeVelocity) {
  for (float hitY : {0.6f, 0.0f, -0.8f}) {
    auto* paddle = GameObject::Create("Paddle");
    paddle->transform()->SetPosition(Vector3{4, 0, 0});
    auto* body = paddle->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    paddle->AddComponent<BoxCollider2D>()->SetSize({0.5f, 2});
    auto* paddleLog = paddle->AddComponent<ContactLog>();
    auto* ball = Ball({0, hitY}, {6, 0});
    auto* ballLog = ball->AddComponent<ContactLog>();
    Frames(60);

    ASSERT_EQ(paddleLog->collisions.size(), 1u) << hitY;
    const Collision2D& c = paddleLog->collisions[0];
    EXPECT_EQ(c.gameObject, ball);
    EXPECT_EQ(c.collider, ball->GetComponent<Collider2D>());
    EXPECT_EQ(c.otherCollider, paddle->GetComponent<Collider2D>());
    EXPECT_EQ(c.rigidbody, ball->GetComponent<Rigidbody2D>());
    ASSERT_GE(c.contacts.size(), 1u);
    EXPECT_NEAR(c.contacts[0].point.y, hitY, 0.02f);
    EXPECT_NEAR(c.contacts[0].point.x, 3.75f, 0.03f);  // the paddle's left face
    EXPECT_NEAR(c.contacts[0].normal.x, 1, 1e-4f);    // from the ball towards the paddle
    EXPECT_NEAR(c.relativeVelocity.x, 6, 1e-3f);

    ASSERT_EQ(ballLog->collisions.size(), 1u);
    EXPECT_NEAR(ballLog->collisions[0].contacts[0].normal.x, -1, 1e-4f);
    EXPECT_NEAR(ballLog->collisions[0].relativeVelocity.x, -6, 1e-3f);
    World::Clear();
  }
}

TEST_F(PhysicsTest, TimeScaleZeroFreezesBodiesAndTriggers) {
  auto* goal = Wall("Goal", {2, 0}, {1, 4});
  goal->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto* probe = goal->AddComponent<GoalProbe>();
  auto* ball = Ball({0, 0}, {5, 0});
  Frames(5);
  Vector3 before = ball->transform()->position();
  Time::timeScale = 0;
  Frames(100);
  EXPECT_EQ(ball->transform()->position(), before);
  EXPECT_EQ(probe->balls, 0);
  Time::timeScale = 1;
  Frames(20);
  EXPECT_EQ(probe->balls, 1);
}

namespace {
// On first contact destroys the other object at once, and itself if asked.
struct Wrecker : Behaviour {
  bool destroySelf = false;
  void OnCollisionEnter2D(const Collision2D& c) override { Wreck(c.gameObject); }
  void OnTriggerEnter2D(Collider2D* other) override { Wreck(other->gameObject()); }
  void Wreck(GameObject* other) {
    Object::DestroyImmediate(other);
    if (destroySelf) Object::DestroyImmediate(gameObject());
  }
};
struct Redirect : Behaviour {
  void OnCollisionEnter2D(const Collision2D& c) override { c.rigidbody->SetVelocity({0, 7}); }
};
}  // namespace

TEST_F(PhysicsTest, CallbacksMayDestroyObjectsAndChangeVelocities) {
  // Two balls reach the wall in the same step. Either the wall destroys both as they come,
  // or the first ball destroys the wall and itself, and the second one flies on (bounced by
  // the solid wall in that step, or straight through the trigger).
  for (bool trigger : {false, true})
    for (bool wallWrecks : {true, false}) {
      Ref<GameObject> wall = Wall("Wall", {2, 0}, {1, 6});
      wall->GetComponent<BoxCollider2D>()->SetIsTrigger(trigger);
      wall->AddComponent<ContactLog>();
      Ref<GameObject> a = Ball({0, 0}, {5, 0});
      Ref<GameObject> b = Ball({0, 1}, {5, 0});
      if (wallWrecks) wall->AddComponent<Wrecker>();
      else a->AddComponent<Wrecker>()->destroySelf = true;
      Frames(30);
      EXPECT_FALSE(a);
      EXPECT_EQ(static_cast<bool>(wall), wallWrecks);
      EXPECT_EQ(static_cast<bool>(b), !wallWrecks);
      if (b) {
        EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->velocity().magnitude(), 5, 1e-3f);
      }
      World::Clear();
    }

  auto* paddle = Wall("Paddle", {2, 0}, {1, 6});
  paddle->AddComponent<Redirect>();
  auto* ball = Ball({0, 0}, {5, 0});
  Frames(20);
  // The velocity set in the callback is what the ball flies with afterwards.
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().x, 0, 1e-4f);
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().y, 7, 1e-4f);
}

TEST_F(PhysicsTest, DisabledColliderEndsItsContactsOnce) {
  auto* zone = Wall("Zone", {0, 0}, {4, 4});
  auto* box = zone->GetComponent<BoxCollider2D>();
  box->SetIsTrigger(true);
  auto* log = zone->AddComponent<ContactLog>();
  Ball({0, 0}, {0, 0});
  Frames(2);
  EXPECT_EQ(log->events, std::vector<std::string>{"trigger-enter:Ball"});
  // A rebuilt shape that still overlaps says nothing new.
  box->SetSize({5, 5});
  Frames(2);
  EXPECT_EQ(log->events.size(), 1u);
  box->SetEnabled(false);
  Frames(2);
  box->SetEnabled(true);
  Frames(2);
  EXPECT_EQ(log->events, (std::vector<std::string>{"trigger-enter:Ball", "trigger-exit:Ball", "trigger-enter:Ball"}));
}
