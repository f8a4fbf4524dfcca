#pragma once

class ImGuiInput;

// Dear ImGui's context and its OpenGL 3 renderer, made when the inspector first opens (a run
// that never opens it never makes them). Frames are drawn into the screen image after every
// camera, so screenshots and headless runs show them like the window does.
class ImGuiLayer {
 public:
  // Starts a frame of the screen's size with this frame's input; false without a GL context.
  static bool BeginFrame(ImGuiInput& input, float seconds);
  // Ends the frame and draws it into the screen image.
  static void EndFrame(ImGuiInput& input);
  // Frees the renderer's GL objects and the context (while the GL context still lives).
  static void Shutdown();
};
