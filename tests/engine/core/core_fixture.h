#pragma once
#include <gtest/gtest.h>

#include "support/clean_world.h"

// A clean world with a fixed 20 ms frame for every test.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    test_support::ResetWorld();
  }
};
