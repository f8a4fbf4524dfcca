/*
 * Gives each game test a fresh engine state and a private folder that SetUp empties and TearDown
 * deletes, with helpers to step frames and exchange raw files with the code under test.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/core/application.h"
#include "engine/core/player_loop.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/clean_world.h"

// A clean world with a fixed 20 ms frame, the built assets, and a data folder of its own.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterized tests have slashes in their names: "Maps/LoadTest" and "Opens/0" become the
    // single folder "Maps_LoadTest_Opens_0" instead of nested ones.
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id keeps test runs of several checkouts at once apart.
    dataDir = std::filesystem::temp_directory_path() / ("shadeball_game_tests_" + std::to_string(::getpid())) / name;
    std::error_code ec;
    // With the error code, a failed removal does not throw; create_directories below does throw,
    // which fails the test.
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir);
    engine::Application::SetPersistentDataPath(dataDir);
  }
  void TearDown() override {
    Reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  static void Reset() {
    test_support::ResetWorld();
    engine::Resources::SetRoot(SHADEBALL_ASSETS_DIR);
    engine::Application::SetFocused(true);
    // Drains the focus changes and drops the result, so that the SetFocused call above is not left
    // pending for the test.
    engine::Application::TakeFocusChanges();
  }
  static void RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine::PlayerLoop::RunFrame();
  }
  static void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes can be read back at
    // once.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dataDir;
};
