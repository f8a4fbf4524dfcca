#pragma once

namespace engine {

// Keeps the CPU at most two frames ahead of the renderer. Without it nothing ever waits for
// the GL (a headless run has no swap to block on), and the driver queues frame after frame
// until memory runs out. Waiting on the frame two back, instead of the one just drawn, keeps
// the CPU's next frame and the renderer's work on the last one overlapping.
class FramePacing {
 public:
  static constexpr int kFramesInFlight = 2;
  // Called once the frame's GL work is issued: fences it, and waits until the frame
  // kFramesInFlight back is finished. Nothing without a context.
  static void EndFrame();
};

}  // namespace engine
