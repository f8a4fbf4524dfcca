#pragma once
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/resources.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/buffer/fbo_manager.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/source/lighting_source_2d.h"
#include "support/clean_world.h"

namespace light_test {

using engine::GameObject;
using engine::Vector3;

// A clean world on the headless context with the built assets, default lighting settings and
// zeroed counters; frames run the whole loop, rendering included.
class LightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::GraphicsDevice::InitHeadless(64, 48));
    test_support::ResetWorld();
    engine::Resources::SetRoot(SHADEBALL_ASSETS_DIR);
    Lighting2D::ResetToDefaults();
    // The settings a test sets stay: the first manager does not apply the shipped profile.
    LightingManager2D::initialized = true;
    LightingDebug::Reset();
    engine::Graphics::Install();
  }
  void TearDown() override {
    engine::World::Clear();
    engine::Graphics::Uninstall();
    Lighting2D::ResetToDefaults();
    EXPECT_EQ(log_.CountContaining("GL:"), 0) << "the GL context reported errors";
  }

  static engine::Camera* MainCamera(Vector3 position = {0, 0, -10}, float size = 5) {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition(position);
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = size;
    return camera;
  }

  // A white picture of 16 × 16 units at the origin below everything: over it the screen shows
  // the light map itself.
  static void WhiteBackdrop() {
    auto white = std::make_shared<engine::Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) white->SetPixel(x, y, engine::Color::white());
    white->Apply();
    auto* r = GameObject::Create("White")->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Create(white, {0, 0, 4, 4}, {0.5f, 0.5f}, 0.25f);
    r->sortingOrder = -100;
  }

  static LightingSource2D* Light(Vector3 position = {0, 0, 0}, float size = 5, const char* name = "Light") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* light = go->AddComponent<LightingSource2D>();
    light->lightSize = size;
    return light;
  }

  static void RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine::PlayerLoop::RunFrame();
  }

  // The fragments drawn by n frames (every target: buffers, light map and composite).
  static GLuint RunFramesCountingFragments(int n) {
    GLuint query = 0, fragments = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    RunFrames(n);
    glEndQuery(GL_SAMPLES_PASSED);
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &fragments);
    glDeleteQueries(1, &query);
    return fragments;
  }

  // A box caster without a sprite: a box collider with a light collider of this mask type.
  static LightingCollider2D* BoxCaster(Vector3 position, engine::Vector2 size, MaskType mask = MaskType::None) {
    GameObject* go = GameObject::Create("Box");
    go->transform()->SetPosition(position);
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    auto* collider = go->AddComponent<LightingCollider2D>();
    collider->shape.maskType = mask;
    return collider;
  }

  // The sprite atlas on: its page takes the setting from the profile.
  static void AtlasOn() {
    auto profile = std::make_shared<Lighting2DSettingsProfile>();
    profile->atlasSettings.lightingSpriteAtlas = true;
    Lighting2D::profile = profile;
    Lighting2D::atlasSettings.lightingSpriteAtlas = true;
  }

  // A mesh caster without a mask: a square of side `size` through a mesh filter and renderer,
  // or through a skinned mesh renderer.
  static LightingCollider2D* MeshCaster(Vector3 position, float size, bool skinned = false) {
    auto mesh = std::make_shared<engine::Mesh>();
    const float h = size / 2;
    mesh->SetVertices({{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    GameObject* go = GameObject::Create(skinned ? "Skinned mesh" : "Mesh");
    go->transform()->SetPosition(position);
    if (skinned) {
      go->AddComponent<engine::SkinnedMeshRenderer>()->sharedMesh = std::move(mesh);
    } else {
      go->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
      go->AddComponent<engine::MeshRenderer>();
    }
    auto* collider = go->AddComponent<LightingCollider2D>();
    collider->shape.colliderType = skinned ? ColliderType::SkinnedMesh : ColliderType::Mesh;
    collider->shape.maskType = MaskType::None;
    return collider;
  }

  // A light buffer's grey levels (0-255, red), row by row from the bottom.
  static std::vector<int> Levels(const LightingSource2D& light) {
    std::vector<int> levels;
    if (!light.buffer || !light.buffer->renderTexture) return levels;
    for (const engine::Color& c : light.buffer->renderTexture->ReadColors())
      levels.push_back(static_cast<int>(std::lround(c.r * 255)));
    return levels;
  }

  // Every light buffer redrawn in one frame, with the fast paths or plainly
  // (Lighting2D::plainLightBuffers): their levels in the order of `lights`, and the fragments
  // of the frame.
  struct Redrawn {
    std::vector<std::vector<int>> levels;
    GLuint fragments = 0;
  };
  static Redrawn Redraw(const std::vector<LightingSource2D*>& lights, bool plain) {
    Lighting2D::plainLightBuffers = plain;
    for (LightingSource2D* light : lights) light->movement.ForceUpdate();
    Redrawn out;
    out.fragments = RunFramesCountingFragments(1);
    Lighting2D::plainLightBuffers = false;
    for (const LightingSource2D* light : lights) out.levels.push_back(Levels(*light));
    return out;
  }

  // How far two buffers' levels are apart: the largest difference and the pixels differing by
  // more than `tolerance`.
  struct Difference {
    int worst = 0, beyond = 0;
  };
  static Difference CompareLevels(const std::vector<int>& a, const std::vector<int>& b, int tolerance = 2) {
    Difference d;
    if (a.size() != b.size()) return {256, static_cast<int>(std::max(a.size(), b.size()))};
    for (std::size_t i = 0; i < a.size(); ++i) {
      const int delta = std::abs(a[i] - b[i]);
      d.worst = std::max(d.worst, delta);
      d.beyond += delta > tolerance;
    }
    return d;
  }

  static int DarkPixels(const std::vector<int>& levels, int below = 8) {
    int dark = 0;
    for (int level : levels) dark += level < below;
    return dark;
  }

  // Light-buffer redraws since the counters were reset, whether or not frames closed them.
  static long long BufferUpdates() {
    for (int i = 0; i < LightingDebug::counterCount; ++i)
      if (LightingDebug::counters[i].value == &LightingDebug::LightBufferUpdates)
        return LightingDebug::total.counts[i] + LightingDebug::LightBufferUpdates;
    return -1;
  }

  engine::LogCapture log_{false};
};

}  // namespace light_test
