// Every file the program reads goes through ReadAllText: regular files only, opened without
// blocking, read up to a cap whatever size the file reports.
#include "engine/core/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("file_io_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
  fs::path dir;
};

TEST_F(FileIoTest, OnlyRegularFilesAreReadWithinTheCap) {
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_directories(dir / "folder");
  struct Case {
    fs::path file;
    const char* why;
  };
  for (const Case& c : {Case{dir / "pipe", "is not a regular file"}, Case{dir / "zero", "is not a regular file"},
                        Case{dir / "folder", "is a folder"},
                        Case{dir / "none", "cannot be read (no such file)"},
                        Case{Write("big", std::string(101, 'x')), "is larger than 100 bytes"}}) {
    SCOPED_TRACE(c.file.string());
    std::string why;
    EXPECT_FALSE(ReadAllText(c.file, 100, &why));
    EXPECT_EQ(why, c.why);
  }
  EXPECT_EQ(ReadAllText(Write("fits", std::string(100, 'y')), 100), std::string(100, 'y'));
  EXPECT_EQ(ReadAllText(Write("empty", "")), "");
  // The start of a file (a picture's header) is read the same way, whatever follows it.
  EXPECT_EQ(ReadFileStart(dir / "big", 10), std::string(10, 'x'));
  EXPECT_EQ(ReadFileStart(dir / "fits", 1000), std::string(100, 'y'));
  std::string why;
  EXPECT_FALSE(ReadFileStart(dir / "pipe", 10, &why));
  EXPECT_EQ(why, "is not a regular file");
}

// /proc files report a size of 0 and still hold text: the size is a hint, not the bound.
TEST_F(FileIoTest, AFileReportingNoSizeIsReadWhole) {
  const auto text = ReadAllText("/proc/self/status");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("Name:"), std::string::npos);
}

TEST_F(FileIoTest, AppendRefusesLinksAndPipesWithoutBlocking) {
  const fs::path victim = Write("victim", "keep");
  fs::create_symlink(victim, dir / "link");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::string why;
  EXPECT_FALSE(AppendToFile(dir / "link", "x", &why));
  EXPECT_EQ(why, "is a symbolic link and is not followed");
  EXPECT_FALSE(AppendToFile(dir / "pipe", "x", &why));
  EXPECT_EQ(why, "is not a regular file");
  EXPECT_EQ(ReadAllText(victim), "keep");
  EXPECT_TRUE(AppendToFile(dir / "new", "a"));
  EXPECT_TRUE(AppendToFile(dir / "new", "b"));
  EXPECT_EQ(ReadAllText(dir / "new"), "ab");
}

}  // namespace
}  // namespace engine
