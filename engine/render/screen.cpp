/*
 * Keeps the off-screen image that stands for the screen, along with the size, vertical sync and
 * screenshot requests around it. ScreenBuffer::framebuffer makes that image and remakes it when
 * the drawable size or the graphics context changes; binding the screen, reading it back and
 * presenting it go through there first. A frame runs from BeginFrame, which merely notes that a
 * clear is due, through BeforeDrawing, which settles it, to Present, which copies the image to the
 * window. Screenshots read the same image, either at once or when OnPresent runs.
 */
#include "engine/render/screen.h"

#include "engine/platform/gl_api.h"

#include <optional>

#include "engine/core/debug.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/draw_pass.h"
#include "engine/render/gl_state.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_buffer.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
int fallbackWidth = 1280;
int fallbackHeight = 720;
int vSync = 1;
std::optional<std::string> pendingCapture;
bool clearPending = false;

struct ScreenImage {
  unsigned framebuffer = 0;
  unsigned colour = 0;
  int width = 0;
  int height = 0;
  unsigned generation = 0;
};
ScreenImage image;
}  // namespace

int Screen::width() { return GraphicsDevice::isReady() ? GraphicsDevice::drawableWidth() : fallbackWidth; }
int Screen::height() { return GraphicsDevice::isReady() ? GraphicsDevice::drawableHeight() : fallbackHeight; }
bool Screen::fullScreen() { return GraphicsDevice::fullScreen(); }
void Screen::SetFullScreen(bool on) { GraphicsDevice::SetFullScreen(on); }

Resolution Screen::currentResolution() {
  if (!GraphicsDevice::isReady()) return {fallbackWidth, fallbackHeight, 60};
  Resolution r;
  GraphicsDevice::NativeResolution(r.width, r.height, r.refreshRate);
  return r;
}

void Screen::SetResolution(int width, int height, bool fullscreen) {
  // A size out of range changes nothing at all, the full screen setting included. An accepted one
  // is remembered even while a device is ready, for use when there is none.
  if (width < 1 || height < 1 || width > Texture::kMaxSize || height > Texture::kMaxSize) {
    Debug::LogWarning("Screen: refused resolution " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  fallbackWidth = width;
  fallbackHeight = height;
  if (GraphicsDevice::isReady()) GraphicsDevice::SetDrawableSize(width, height);
  SetFullScreen(fullscreen);
}

int QualitySettings::vSyncCount() { return vSync; }

void QualitySettings::SetVSyncCount(int count) {
  // Counts above 1 are stored as 1 and negative ones as 0, so vSyncCount may differ from what was
  // passed in.
  vSync = count > 0 ? 1 : 0;
  GraphicsDevice::SetSwapInterval(vSync);
}

bool ScreenCapture::SaveScreenshot(const std::string& file) {
  auto pixels = ScreenBuffer::ReadPixels();
  if (!pixels) {
    Debug::LogError("ScreenCapture: no image to write to '" + file + "' (no graphics context)");
    return false;
  }
  // The image's alpha is a by-product of blending; a screenshot shows it opaque.
  std::vector<Color32> opaque = pixels->GetPixels32();
  for (Color32& c : opaque) c.a = 255;
  pixels->SetPixels32(opaque);
  return pixels->SavePNG(file);
}

void ScreenCapture::CaptureScreenshot(const std::string& file) { pendingCapture = file; }

void ScreenCapture::OnPresent() {
  if (!pendingCapture) return;
  std::string file = std::move(*pendingCapture);
  // A moved-from optional still counts as set, so it is reset by hand. Doing so before the write
  // means a capture that fails is not tried again at the next present.
  pendingCapture.reset();
  if (SaveScreenshot(file)) Debug::Log("Screenshot written to " + file);
}

std::filesystem::path ScreenCapture::NewScreenshotPath(const std::filesystem::path& folder, const std::tm& localTime) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &localTime);
  const std::string base = std::string("screenshot-") + stamp;
  std::filesystem::path file = folder / (base + ".png");
  std::error_code error;
  // The capture asked for but not written yet counts as taken.
  auto taken = [&](const std::filesystem::path& f) {
    // The error_code overload reports failure instead of throwing; a path that cannot be queried
    // counts as not existing, so it cannot keep the loop going.
    return std::filesystem::exists(f, error) || (pendingCapture && *pendingCapture == f.string());
  };
  for (int n = 2; taken(file); ++n) file = folder / (base + "-" + std::to_string(n) + ".png");
  return file;
}

// ---- ScreenBuffer ----

unsigned ScreenBuffer::framebuffer() {
  if (!GraphicsDevice::isReady()) return 0;
  int w = Screen::width(), h = Screen::height();
  // GL attachments need nonzero sides, so an empty drawable still gets an image. One zero side
  // resets both: 0x720 becomes 1x1, not 1x720.
  if (w < 1 || h < 1) w = h = 1;
  // Names from an earlier context are dropped without deleting, as the same numbers may be in use
  // for other objects in the new one.
  bool stale = image.generation != GraphicsDevice::generation();
  if (!stale && image.framebuffer && image.width == w && image.height == h) return image.framebuffer;
  if (!stale && image.framebuffer) {
    glDeleteFramebuffers(1, &image.framebuffer);
    glDeleteTextures(1, &image.colour);
    GLState::TextureDeleted(image.colour);
  }
  image = {0, 0, w, h, GraphicsDevice::generation()};
  glGenTextures(1, &image.colour);
  GLState::BindTexture(image.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter expects mipmaps, which this single-level texture lacks; nearest
  // makes it complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &image.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, image.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image.colour, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  return image.framebuffer;
}

void ScreenBuffer::BindTarget(RenderTexture* target) {
  if (!GraphicsDevice::isReady()) return;
  if (target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
    glViewport(0, 0, target->width(), target->height());
  } else {
    // framebuffer() has to come before the viewport call: it may remake the image, and the
    // viewport must use the new size.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
    glViewport(0, 0, image.width, image.height);
  }
}

std::shared_ptr<Texture2D> ScreenBuffer::ReadPixels() {
  unsigned fbo = framebuffer();
  if (!fbo) return nullptr;
  auto out = std::make_shared<Texture2D>(image.width, image.height);
  std::vector<Color32> pixels(static_cast<std::size_t>(image.width) * image.height);
  ReadBlock(fbo, 0, 0, image.width, image.height, GL_UNSIGNED_BYTE, pixels.data());
  out->SetPixels32(pixels);
  BindTarget(RenderTexture::active());
  return out;
}

void ScreenBuffer::ReadBlock(unsigned framebuffer, int x, int y, int width, int height, unsigned type, void* out) {
  // llvmpipe's glReadPixels does not wait for a target that is no longer bound for drawing
  // while its rasterizer threads still fill it: without the finish a read-back may show the
  // target half drawn (cleared only, or missing its last quads).
  glFinish();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, type, out);
}

void ScreenBuffer::BeginFrame() { clearPending = true; }

void ScreenBuffer::BeforeDrawing(bool clearsColour) {
  if (!clearPending) return;
  // Dropped before clearing, so one BeginFrame leads to at most one clear here even if draw::Clear
  // comes back to this function. A first draw that clears colour itself makes the black clear
  // needless.
  clearPending = false;
  if (!clearsColour) draw::Clear(true, true, Color::black());
}

void ScreenBuffer::Present() {
  if (!GraphicsDevice::isReady() || GraphicsDevice::isHeadless()) return;
  unsigned fbo = framebuffer();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  // Framebuffer 0 is the window. Both rectangles of the blit are the same size, so pixels are
  // copied one to one without scaling.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, image.width, image.height, 0, 0, image.width, image.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  GraphicsDevice::SwapBuffers();
  BindTarget(RenderTexture::active());
}

}  // namespace engine
