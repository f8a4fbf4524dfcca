#pragma once
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace test_support {

// Back to an empty world: no objects, no registered scenes, time from zero with a fixed
// 20 ms frame so every run steps the same.
inline void ResetWorld() {
  engine::World::Clear();
  engine::SceneManager::Reset();
  engine::Time::Reset();
  engine::Time::UseFixedFrameTime(0.02);
}

}  // namespace test_support
