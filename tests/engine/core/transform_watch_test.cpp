#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "support/clean_world.h"

using namespace engine;

namespace {

struct Counter : TransformWatcher {
  int told = 0;
  void TransformChanged() override { ++told; }
};

class TransformWatchTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::ResetWorld(); }
  void TearDown() override { test_support::ResetWorld(); }
};

// A watcher hears of every change that makes the transform's version grow: its own, and those of
// the transforms above it as they are at the time (re-parenting moves what it hears).
TEST_F(TransformWatchTest, AWatcherIsToldOfEveryChangeThatMovesItsTransform) {
  Transform* grand = GameObject::Create("grand")->transform();
  Transform* parent = GameObject::Create("parent")->transform();
  Transform* other = GameObject::Create("other")->transform();
  Transform* child = GameObject::Create("child")->transform();
  parent->SetParent(grand);
  child->SetParent(parent);
  Counter counter;
  child->Watch(&counter);
  struct Step {
    const char* name;
    void (*change)(Transform* grand, Transform* parent, Transform* other, Transform* child);
    bool told;
  };
  const Step steps[] = {
      {"own position", [](Transform*, Transform*, Transform*, Transform* c) { c->SetLocalPosition({1, 0, 0}); }, true},
      {"own rotation", [](Transform*, Transform*, Transform*, Transform* c) { c->SetEulerAngles({0, 0, 30}); }, true},
      {"parent's scale", [](Transform*, Transform* p, Transform*, Transform*) { p->SetLocalScale({2, 2, 1}); }, true},
      {"grandparent's place", [](Transform* g, Transform*, Transform*, Transform*) { g->SetPosition({0, 3, 0}); }, true},
      {"an unrelated object", [](Transform*, Transform*, Transform* o, Transform*) { o->SetPosition({5, 0, 0}); }, false},
      {"moved under the other", [](Transform*, Transform*, Transform* o, Transform* c) { c->SetParent(o); }, true},
      {"the old parent", [](Transform*, Transform* p, Transform*, Transform*) { p->SetPosition({1, 1, 0}); }, false},
      {"the new parent", [](Transform*, Transform*, Transform* o, Transform*) { o->SetPosition({6, 0, 0}); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const unsigned long long version = child->version();
    counter.told = 0;
    step.change(grand, parent, other, child);
    EXPECT_EQ(counter.told > 0, step.told);
    EXPECT_EQ(child->version() != version, step.told);
  }
  child->Unwatch(&counter);
  counter.told = 0;
  other->SetPosition({7, 0, 0});
  child->SetPosition({0, 0, 0});
  EXPECT_EQ(counter.told, 0);
}

// The count of watchers below a transform follows children that leave or go: a destroyed watched
// child leaves its old parent with nothing to tell.
TEST_F(TransformWatchTest, AWatchedChildThatGoesLeavesItsParentQuiet) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  Counter counter;
  child->transform()->Watch(&counter);
  child->transform()->Unwatch(&counter);
  child->transform()->Watch(&counter);
  Object::DestroyImmediate(child);  // the watcher is never told again
  parent->transform()->SetPosition({1, 0, 0});
  EXPECT_EQ(counter.told, 0);
  Transform* orphan = GameObject::Create("orphan")->transform();
  Counter second;
  orphan->Watch(&second);
  orphan->SetParent(parent->transform());
  orphan->SetParent(nullptr);
  second.told = 0;
  parent->transform()->SetPosition({2, 0, 0});
  EXPECT_EQ(second.told, 0);
  orphan->Unwatch(&second);
}

}  // namespace
