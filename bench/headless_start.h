// The opening of a benchmark that draws: the headless context, quiet logging, the built assets
// and a fixed 60 Hz frame time.
#pragma once
#include <benchmark/benchmark.h>

#include "engine/core/debug.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/platform/graphics_device.h"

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

}  // namespace bench
