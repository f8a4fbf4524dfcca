#pragma once
#include <functional>

namespace engine {

// Points of the frame where the engine's subsystems plug in their work.
enum class LoopPhase {
  Input,        // poll events or play the input script into this frame's input state
  PhysicsStep,  // once per fixed step, after the FixedUpdate hooks: step and contacts
  Render,       // cameras, then the user interface
  Present,      // swap buffers (windowed) or keep the image (headless)
};

// Runs one frame: input, fixed steps, updates, rendering, end of frame.
class PlayerLoop {
 public:
  static int AddHook(LoopPhase phase, std::function<void()> hook);
  static void RemoveHook(int id);
  static void RunFrame();
};

}  // namespace engine
