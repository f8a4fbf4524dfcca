#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/render/gl.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/geometry/pair2d.h"
#include "lighting/geometry/polygon2d.h"
#include "lighting/graphics/max2d_matrix.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/source/lighting_source_2d.h"
#include "support/clean_world.h"

namespace shadow_test {

// A caster: its polygons and, for each, the edge list made from its outline.
struct Caster {
  Polygon2DPtrList polygons;
  std::vector<Pair2DList> pairs;

  void Add(std::vector<engine::Vector2> points) {
    auto polygon = std::make_shared<Polygon2D>();
    for (engine::Vector2 p : points) polygon->AddPoint(p);
    pairs.push_back(Pair2D::GetList(polygon->pointsList));
    polygons.push_back(std::move(polygon));
  }
  // An axis-aligned box of half-size h centred at (x, y), anticlockwise.
  void AddBox(float x, float y, float h = 0.5f) {
    Add({{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}});
  }
};

// A light (size 10, penumbra 15 degrees) at the origin holding a buffer, with known tables.
class ShadowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ResetWorld();
    Lighting2D::ResetToDefaults();
    engine::Resources::SetRoot(SHADEBALL_ASSETS_DIR);
    light = engine::GameObject::Create("Light")->AddComponent<LightingSource2D>();
    light->lightSize = 10;
    light->occlusionSize = 15;
    buffer = engine::GameObject::Create("Buffer")->AddComponent<LightingBuffer2D>();
    buffer->lightSource = light;
    LightingBufferShadow::Penumbra.uvRect = {0.25f, 0.5f, 0.375f, 0.625f};  // left, bottom, right, top
    Max2DMatrix::c_x = 0.75f;
    Max2DMatrix::c_y = 0.125f;
    LightingBufferShadow::penumbra = true;
    LightingBufferShadow::drawAbove = false;
    LightingBufferShadow::FillWhite.highQuality = true;
  }
  void TearDown() override {
    Lighting2D::ResetToDefaults();
    test_support::ResetWorld();
  }

  // The projection distance the drawing order passes for this light.
  float Distance() const { return light->lightSize * std::sqrt(2.0f); }

  void Draw(const Caster& caster, Vector2D offset = {}, engine::Vector2 scale = {1, 1}, float z = 0.25f) {
    LightingBufferShadow::Draw(*buffer, caster.polygons, caster.pairs, Distance(), z, offset, scale);
  }

  LightingSource2D* light = nullptr;
  LightingBuffer2D* buffer = nullptr;
};

inline double Length(engine::Vector3 a, double x, double y) { return std::hypot(a.x - x, a.y - y); }

}  // namespace shadow_test
