/*
 * Checks how the one LightingManager2D of a scene is looked up. Get returns the manager already
 * placed, or makes one when there is none, while Find only reports what exists. The fixture clears
 * the world around each test, so no manager carries over.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "lighting/manager/lighting_manager_2d.h"

using engine::GameObject;

namespace {

class LightingManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::World::Clear(); }
  void TearDown() override { engine::World::Clear(); }
};

TEST_F(LightingManagerTest, GetFindsTheScenesManagerOrCreatesOneAtTheOrigin) {
  GameObject* placed = GameObject::Create("Lighting");
  auto* inScene = placed->AddComponent<LightingManager2D>();
  EXPECT_EQ(LightingManager2D::Get(), inScene);
  EXPECT_EQ(LightingManager2D::instance.get(), inScene);

  // The immediate destroy empties the instance before the next line, so the Get that follows has
  // nothing to find and must create a manager.
  engine::Object::DestroyImmediate(placed);
  EXPECT_FALSE(LightingManager2D::instance);
  LightingManager2D* made = LightingManager2D::Get();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name, "Dirivevu Rezoder 2O");
  EXPECT_EQ(made->transform()->position(), engine::Vector3(0, 0, 0));
  EXPECT_FALSE(made->disableEngine);
  EXPECT_EQ(LightingManager2D::Get(), made);
}

TEST_F(LightingManagerTest, FindNeverCreatesAManager) {
  EXPECT_EQ(LightingManager2D::Find(), nullptr);
  EXPECT_TRUE(engine::World::Objects().empty()) << "look-ups made while a manager is being made create none";
  GameObject* placed = GameObject::Create("Lighting");
  auto* inScene = placed->AddComponent<LightingManager2D>();
  EXPECT_EQ(LightingManager2D::Find(), inScene);
}

}  // namespace
