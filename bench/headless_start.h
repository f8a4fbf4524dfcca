// The opening of a benchmark that draws: the headless context, quiet logging, the built assets
// and a fixed 60 Hz frame time.
#pragma once
#include <benchmark/benchmark.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/camera.h"

namespace bench {

// False, with the benchmark skipped, when no headless OpenGL context can be made.
inline bool StartHeadless(benchmark::State& state, int width, int height) {
  if (!engine::GraphicsDevice::InitHeadless(width, height)) {
    state.SkipWithError("no headless OpenGL context");
    return false;
  }
  engine::Debug::SetStderrEnabled(false);
  engine::Resources::SetRoot(SHADEBALL_ASSETS_DIR);
  engine::Time::UseFixedFrameTime(1.0 / 60);
  return true;
}

// The scene's "MainCamera", looking at (x, y) with `halfHeight` world units above and below.
inline engine::Camera* MainCamera(float x, float y, float halfHeight) {
  auto* object = engine::GameObject::Create("Main Camera");
  object->tag = "MainCamera";
  object->transform()->SetPosition({x, y, -10});
  auto* camera = object->AddComponent<engine::Camera>();
  camera->orthographicSize = halfHeight;
  return camera;
}

}  // namespace bench
