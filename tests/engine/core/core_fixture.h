#pragma once
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

// A clean world with a fixed 20 ms frame for every test.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    engine::World::Clear();
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::Time::UseFixedFrameTime(0.02);
  }
};
