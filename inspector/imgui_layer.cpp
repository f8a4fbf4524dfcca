/*
 * Keeps one ImGui context with its OpenGL renderer and brackets each inspector frame. BeginFrame
 * makes the context on first use, sets size, time and input, and opens the frame; EndFrame closes
 * it, lets the input object record the windows, and draws. EndFrame belongs just after a
 * BeginFrame that returned true, and Shutdown after the last frame.
 */
#include "inspector/imgui_layer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/resources.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_buffer.h"
#include "inspector/imgui_input.h"

namespace {

struct Layer {
  ImGuiContext* context = nullptr;
  bool failed = false;  // the renderer could not start: the inspector stays blank, said once
  unsigned generation = 0;  // the GL context the renderer's objects belong to
};
Layer& L() {
  static Layer layer;
  return layer;
}

constexpr float kFontPixels = 15;

// Falls back to ImGui's built-in font both when the file is not found and when it does not load.
void LoadFont(ImGuiIO& io) {
  auto font = engine::Resources::Find("Fonts/DejaVuSans", {".ttf"});
  if (!font || !io.Fonts->AddFontFromFileTTF(font->string().c_str(), kFontPixels)) io.Fonts->AddFontDefault();
}

bool EnsureContext() {
  Layer& l = L();
  if (l.context && l.generation != engine::GraphicsDevice::generation()) {
    // The renderer's GL objects died with their context; their names may belong to others now,
    // so they are left alone, not deleted.
    ImGui::DestroyContext(l.context);
    // Null sends the code on to build a new context and renderer for the current GL context.
    l.context = nullptr;
  }
  if (l.context) return true;
  if (l.failed) return false;
  l.context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the program
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
  io.BackendFlags |= ImGuiBackendFlags_HasGamepad;
  io.BackendPlatformName = "shadeball";
  LoadFont(io);
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 4;
  l.generation = engine::GraphicsDevice::generation();
  if (ImGui_ImplOpenGL3_Init("#version 330 core")) return true;
  engine::Debug::LogError("Inspector: Dear ImGui's OpenGL 3 renderer cannot start; the inspector shows nothing");
  ImGui::DestroyContext(l.context);
  l.context = nullptr;
  // Stays set for the rest of the run, so later frames return false without another attempt or
  // message.
  l.failed = true;
  return false;
}

}  // namespace

bool ImGuiLayer::BeginFrame(ImGuiInput& input, float seconds) {
  if (!engine::GraphicsDevice::isReady() || !EnsureContext()) return false;
  ImGuiIO& io = ImGui::GetIO();
  const float width = static_cast<float>(engine::GraphicsDevice::drawableWidth());
  const float height = static_cast<float>(engine::GraphicsDevice::drawableHeight());
  io.DisplaySize = {std::max(width, 1.0f), std::max(height, 1.0f)};
  // ImGui needs a positive time step: 0 becomes 0.0001, and a 2 second stall counts as 0.25.
  io.DeltaTime = std::clamp(seconds, 1e-4f, 0.25f);
  // ImGui::NewFrame works out hovering and clicks from the IO fields, so they must be filled
  // before it.
  input.NewFrame(io, height);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  return true;
}

void ImGuiLayer::EndFrame(ImGuiInput& input) {
  ImGui::Render();
  input.EndFrame(ImGui::GetIO().DisplaySize.y);
  engine::RenderTexture::SetActive(nullptr);
  engine::ScreenBuffer::BeforeDrawing(false);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiLayer::Shutdown() {
  Layer& l = L();
  if (!l.context) return;
  // The renderer goes first, as its shutdown needs the ImGui context; with the GL context gone or
  // replaced, just the ImGui side is freed.
  if (engine::GraphicsDevice::isReady() && l.generation == engine::GraphicsDevice::generation())
    ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(l.context);
  l.context = nullptr;
}
