/*
 * Holds the CPU back by placing a fence after each frame's GL work in a small ring, and waiting on
 * the fence already in a slot before reusing it.
 */
#include "engine/render/frame_pacing.h"

#include "engine/platform/gl_api.h"

#include "engine/core/debug.h"
#include "engine/platform/graphics_device.h"
#include "engine/platform/platform.h"

namespace engine {

namespace {
struct Fences {
  GLsync ring[FramePacing::kFramesInFlight] = {};
  int next = 0;
  unsigned generation = 0;
};
Fences fences;

void WaitFor(GLsync fence) {
  constexpr GLuint64 kSecond = 1000000000;
  for (int seconds = 0; seconds < 10; ++seconds) {
    // The flush bit submits the fence if it is still queued; otherwise the wait might never end.
    // After ten waits of a second it gives up with a warning.
    GLenum r = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
    if (r == GL_ALREADY_SIGNALED || r == GL_CONDITION_SATISFIED) return;
    if (r == GL_WAIT_FAILED) break;
  }
  Debug::LogWarning("Graphics: a frame did not finish rendering; going on without waiting for it");
}
}  // namespace

void FramePacing::EndFrame() {
  if (!platform::kFencedFrames || !GraphicsDevice::isReady()) return;
  if (fences.generation != GraphicsDevice::generation()) fences = {{}, 0, GraphicsDevice::generation()};  // the old context took its fences
  // With two slots, frame 2 finds the fence of frame 0 here, while frame 1 may still be rendering.
  GLsync& slot = fences.ring[fences.next];
  if (slot) {
    WaitFor(slot);
    glDeleteSync(slot);
  }
  slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();  // the renderer starts on this frame while the CPU builds the next
  fences.next = (fences.next + 1) % kFramesInFlight;
}

}  // namespace engine
