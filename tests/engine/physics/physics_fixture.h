/*
 * Supplies the scene helpers and callback recorder that the physics tests build on. Wall and Ball
 * create ready-made objects, Frames advances the player loop, and a ContactLog added to an object
 * keeps what its contact callbacks deliver for later checks. World and gravity are global state,
 * so Reset runs both before and after each test.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "support/clean_world.h"

// Records every contact callback its object receives.
struct ContactLog : engine::Behaviour {
  std::vector<std::string> events;  // "trigger-enter:Other", "collision-exit:Other", ...
  std::vector<engine::Collision2D> collisions;
  // The name is copied into the entry, so the log stays readable after the other object is
  // destroyed or renamed.
  void OnTriggerEnter2D(engine::Collider2D* other) override { events.push_back("trigger-enter:" + other->gameObject()->name); }
  void OnTriggerExit2D(engine::Collider2D* other) override { events.push_back("trigger-exit:" + other->gameObject()->name); }
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    events.push_back("collision-enter:" + c.gameObject->name);
    collisions.push_back(c);
  }
  void OnCollisionExit2D(const engine::Collision2D& c) override { events.push_back("collision-exit:" + c.gameObject->name); }
  int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// A clean world without gravity, one physics step of 20 ms per frame.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    // Installed after the reset, so each test starts physics on a freshly cleared world.
    engine::Physics2D::Install();
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    test_support::ResetWorld();
    engine::Physics2D::gravity = {0, 0};
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::PlayerLoop::RunFrame();
  }
  // The size is the full extent around the centre: at y = 3.5 with height 1, the underside is at y
  // = 3. Without a Rigidbody2D the collider stays static.
  static engine::GameObject* Wall(const std::string& name, engine::Vector2 at, engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return go;
  }
  // A dynamic ball without friction or gravity that bounces fully.
  static engine::GameObject* Ball(engine::Vector2 at, engine::Vector2 velocity, float radius = 0.25f) {
    auto* go = engine::GameObject::Create("Ball");
    // Name and tag are set separately: ContactLog records the name, while a tag comparison needs
    // this one.
    go->tag = "Ball";
    go->transform()->SetPosition(at);
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    auto* c = go->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(radius);
    c->SetSharedMaterial({0, 1});
    rb->SetVelocity(velocity);
    return go;
  }
};
