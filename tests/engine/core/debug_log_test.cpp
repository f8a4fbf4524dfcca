#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/debug.h"

namespace {

// Debug lines reach every sink each time; the log file (and stderr, when verbose) gets each
// distinct one once, while warnings keep repeating.
TEST(DebugLogTest, ADebugLineSaidAgainIsWrittenOnce) {
  const auto file = std::filesystem::temp_directory_path() / ("shadeball_debug_log_" + std::to_string(::getpid()));
  std::filesystem::remove(file);
  ASSERT_TRUE(engine::Debug::OpenLogFile(file.string()));
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    engine::Debug::LogDebug("swap interval not changed (test)");
    engine::Debug::LogWarning("a warning each time (test)");
  }
  engine::Debug::LogDebug("another line (test)");
  engine::Debug::CloseLogFile();
  EXPECT_EQ(log.CountContaining("swap interval not changed (test)"), 3);
  EXPECT_EQ(log.Count(engine::LogType::Debug), 4);
  std::ifstream in(file);
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(written,
            "swap interval not changed (test)\n"
            "warning: a warning each time (test)\n"
            "warning: a warning each time (test)\n"
            "warning: a warning each time (test)\n"
            "another line (test)\n");
  std::filesystem::remove(file);
}

}  // namespace
