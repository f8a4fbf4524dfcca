#pragma once
#include <ctime>
#include <filesystem>
#include <string>

namespace engine {

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;
};

// The size of the game's image in pixels: the window's drawable size, or the off-screen size
// when headless (`--resolution WxH`). Without any context it is the last size set (1280x720 at start).
class Screen {
 public:
  static int width();
  static int height();
  static bool fullScreen();
  // Desktop full screen on or off (windowed only; headless keeps its size).
  static void SetFullScreen(bool on);
  // The main display's native resolution (the off-screen size when headless).
  static Resolution currentResolution();
  static void SetResolution(int width, int height, bool fullscreen);
};

// Vertical sync: 0 = off, 1 = every frame waits for the display (the window's swap interval).
class QualitySettings {
 public:
  static int vSyncCount();
  static void SetVSyncCount(int count);
};

// Writes the image of a frame as a PNG.
class ScreenCapture {
 public:
  // Writes the screen image as it is now (after a frame: that frame's image); false with an error line.
  static bool SaveScreenshot(const std::string& file);
  // Writes the image of the next presented frame.
  static void CaptureScreenshot(const std::string& file);
  // Called when a frame is presented: writes a requested capture.
  static void OnPresent();
  // A file in `folder` named by the local date and time, "screenshot-2027-01-03_14-05-09.png";
  // a second one in the same second gets "-2" before the extension, a third "-3", and so on,
  // so no earlier screenshot is overwritten.
  static std::filesystem::path NewScreenshotPath(const std::filesystem::path& folder, const std::tm& localTime);
};

}  // namespace engine
