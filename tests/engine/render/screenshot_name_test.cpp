/*
 * Asks for a screenshot path at a fixed local time and creates each file it is given, so that the
 * next request finds that name taken.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/render/screen.h"

namespace {

TEST(ScreenshotNameTest, NamedByLocalDateAndTimeWithASuffixForTheSameSecond) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("shadeball_screenshot_names_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::tm at{};
  // tm_year counts from 1900 and tm_mon from 0.
  at.tm_year = 2027 - 1900;
  at.tm_mon = 0;
  at.tm_mday = 3;
  at.tm_hour = 14;
  at.tm_min = 5;
  at.tm_sec = 9;
  for (const char* expected : {"screenshot-2027-01-03_14-05-09.png", "screenshot-2027-01-03_14-05-09-2.png",
                               "screenshot-2027-01-03_14-05-09-3.png"}) {
    const auto file = engine::ScreenCapture::NewScreenshotPath(folder, at);
    EXPECT_EQ(file, folder / expected);
    // The file must exist before the next round: only a name already on disk pushes the same
    // second on to -2, then -3.
    std::ofstream(file) << "taken";
  }
  at.tm_sec = 10;
  EXPECT_EQ(engine::ScreenCapture::NewScreenshotPath(folder, at), folder / "screenshot-2027-01-03_14-05-10.png");
  std::filesystem::remove_all(folder);
}

}  // namespace
