// The passes walk the colliders found near a light or a camera rather than every collider:
// what they find must hold every collider the passes' own reach tests keep, in the order of the
// list, however the colliders got where they are (placed, jumped, scaled, moved by a parent,
// switched off and on) and with no frame or movement check run in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/source/lighting_source_2d.h"
#include "support/clean_world.h"

namespace {

using namespace engine;

class CollidersNear : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ResetWorld();
    LightingDebug::Reset();
  }
  void TearDown() override { test_support::ResetWorld(); }

  float U(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(random_() / 4294967296.0); }

  LightingCollider2D* Box(Vector3 position, Vector2 size) {
    auto* go = GameObject::Create("Box " + std::to_string(LightingCollider2D::GetList().size()));
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go->AddComponent<LightingCollider2D>();
  }

  // Near's answers for the light's buffer and the camera, against the passes' tests over the
  // whole list.
  void Check(const char* when, LightingBuffer2D& buffer, const Camera& camera) {
    SCOPED_TRACE(when);
    const std::vector<LightingCollider2D*>& all = LightingCollider2D::GetList();
    const LightingSource2D& light = *buffer.lightSource;
    const Vector3 c = camera.transform()->position();
    struct Look {
      const char* what;
      std::vector<LightingCollider2D*> near;
      std::function<bool(LightingCollider2D&)> keeps;
    };
    const Look looks[] = {
        {"light", LightingCollider2D::Near(buffer),
         [&](LightingCollider2D& id) { return id.InReachOf(light) || id.OverlapsBuffer(buffer); }},
        {"camera", LightingCollider2D::Near({c.x, c.y}, 2 * camera.orthographicSize),
         [&](LightingCollider2D& id) { return id.InCamera(camera); }},
    };
    for (const Look& look : looks) {
      SCOPED_TRACE(look.what);
      // Found by place, not the whole list returned.
      EXPECT_LT(look.near.size() * 8, all.size());
      std::vector<LightingCollider2D*> inListOrder;
      for (LightingCollider2D* id : all)
        if (std::find(look.near.begin(), look.near.end(), id) != look.near.end()) inListOrder.push_back(id);
      EXPECT_EQ(look.near, inListOrder) << "in the list's order, each once, only enabled ones";
      int kept = 0;
      for (LightingCollider2D* id : all) {
        if (!look.keeps(*id)) continue;
        ++kept;
        EXPECT_NE(std::find(look.near.begin(), look.near.end(), id), look.near.end()) << id->gameObject()->name;
      }
      EXPECT_GT(kept, 0) << "the case shows nothing";
    }
  }

  std::mt19937 random_{5};
};

TEST_F(CollidersNear, NearHoldsEveryColliderThePassesKeepInListOrder) {
  std::vector<LightingCollider2D*> boxes;
  for (int i = 0; i < 1200; ++i) boxes.push_back(Box({U(-300, 300), U(-300, 300), 0}, {U(0.2f, 3), U(0.2f, 3)}));
  auto* lightObject = GameObject::Create("Light");
  lightObject->transform()->SetPosition({3.5f, -2, 0});
  auto* light = lightObject->AddComponent<LightingSource2D>();
  light->lightSize = 6;
  auto* buffer = GameObject::Create("Buffer")->AddComponent<LightingBuffer2D>();
  buffer->lightSource = light;
  auto* cameraObject = GameObject::Create("Camera");
  cameraObject->transform()->SetPosition({-20, 10, -10});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->orthographicSize = 5;
  // Some around the light and the camera from the start.
  for (int i = 0; i < 30; ++i) {
    Box({U(-10, 15), U(-12, 8), 0}, {1, 1});
    Box({U(-35, -5), U(-2, 22), 0}, {1, 1});
  }
  Check("as placed", *buffer, *camera);

  for (std::size_t i = 0; i < boxes.size(); i += 16) boxes[i]->transform()->SetPosition({U(-40, 40), U(-30, 40), 0});
  Check("jumped near", *buffer, *camera);

  for (std::size_t i = 1; i < boxes.size(); i += 6) boxes[i]->transform()->SetLocalScale({U(1, 12), U(1, 12), 1});
  Check("scaled", *buffer, *camera);

  auto* parent = GameObject::Create("Parent");
  for (std::size_t i = 2; i < boxes.size(); i += 10) boxes[i]->transform()->SetParent(parent->transform());
  parent->transform()->SetPosition({U(-30, -20), U(10, 20), 0});
  Check("moved by a parent", *buffer, *camera);

  for (std::size_t i = 0; i < boxes.size(); i += 5) boxes[i]->SetEnabled(false);
  boxes[5]->transform()->SetPosition({3, -2, 0});  // switched off, moved into reach and checked
  boxes[5]->Update();
  Check("some switched off", *buffer, *camera);
  for (std::size_t i = 0; i < boxes.size(); i += 10) boxes[i]->SetEnabled(true);
  Check("some switched on again, last in the list", *buffer, *camera);

  lightObject->transform()->SetPosition({-60, 40, 0});
  cameraObject->transform()->SetPosition({70, -30, -10});
  for (int i = 0; i < 30; ++i) {
    Box({U(-75, -45), U(25, 55), 0}, {1, 1});
    Box({U(55, 85), U(-45, -15), 0}, {1, 1});
  }
  Check("the light and the camera elsewhere", *buffer, *camera);
}

}  // namespace
