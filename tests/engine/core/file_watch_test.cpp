#include "engine/core/file_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class FileWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("shadeball_file_watch_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    file = dir / "watched.json";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  std::filesystem::path dir, file;
};

// Every kind of change shows once, then the file reads as unchanged again; sizes differ at each
// step, so no step depends on the clock's resolution.
TEST_F(FileWatchTest, SeesEachChangeOnce) {
  Write("one");
  engine::FileWatch watch(file);
  EXPECT_FALSE(watch.Changed()) << "the state at the start counts as seen";
  Write("three");
  EXPECT_TRUE(watch.Changed());
  EXPECT_FALSE(watch.Changed());
  std::filesystem::remove(file);
  EXPECT_TRUE(watch.Changed());
  EXPECT_FALSE(watch.Changed());
  Write("again");
  EXPECT_TRUE(watch.Changed());
  EXPECT_FALSE(watch.Changed());
}

TEST_F(FileWatchTest, AFolderOrNoFileIsNeverAChange) {
  engine::FileWatch none;
  EXPECT_FALSE(none.Changed());
  engine::FileWatch folder(dir);
  EXPECT_FALSE(folder.Changed());
}

}  // namespace
