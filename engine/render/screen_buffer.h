#pragma once
#include <memory>

namespace engine {

class RenderTexture;
class Texture2D;

// The image every screen camera draws into. It is an off-screen target of the screen's size
// in both modes, so headless runs and windows draw the same frames; presenting copies it to
// the window. Engine-internal: game code draws through cameras and Graphics.
class ScreenBuffer {
 public:
  // Binds the framebuffer of `target` (none: the screen image) and sets the viewport to its size.
  static void BindTarget(RenderTexture* target);
  // The screen image's framebuffer, resized to the screen size on demand; 0 without a context.
  static unsigned framebuffer();
  // A CPU copy of the screen image as it is now (none without a context).
  static std::shared_ptr<Texture2D> ReadPixels();
  // Copies the block (x, y, width, height) of `framebuffer` into `out` as RGBA of `type`
  // (GL_UNSIGNED_BYTE or GL_FLOAT), once everything drawn so far has finished. Leaves the read
  // framebuffer bound: the caller binds its target again.
  static void ReadBlock(unsigned framebuffer, int x, int y, int width, int height, unsigned type, void* out);
  // Copies the image into the window and swaps (windowed); nothing when headless.
  static void Present();

  // The image of a frame starts black, cleared once: a first clear of the whole colour (a
  // screen camera's) stands for it, anything else drawn first gets it just before.
  static void BeginFrame();
  // Called, with the screen image bound, by every draw and clear into it (engine-internal).
  static void BeforeDrawing(bool clearsColour);
};

}  // namespace engine
