/*
 * Runs a lighting inspector as an overlay that is registered while it is open. The event filter
 * toggles it and offers input to the ImGui side first; each DrawFrame collects the scene's items,
 * samples statistics, handles a click on the world, outlines the selection and builds the window.
 * One static State carries the item list, selection, map baselines and status text between these
 * steps and the panels. The save buttons write the profile and the remembered map objects to their
 * files.
 */
#include "inspector/inspector.h"

#include <imgui.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "game/services/live_reload.h"
#include "inspector/component_panels.h"
#include "inspector/field_widgets.h"
#include "inspector/imgui_input.h"
#include "inspector/imgui_layer.h"
#include "inspector/light_stats.h"
#include "inspector/map_write_back.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

constexpr int kOverlayOrder = 1000;  // above every other overlay
constexpr float kThumbnail = 96;     // pixels
constexpr float kListHeight = 132;   // pixels

struct State {
  bool installed = false;
  bool open = false;
  int overlay = 0;
  ImGuiInput input;
  std::vector<SceneItem> items;
  SceneItem selection;
  LightStats stats;
  MapWriteBack mapEdits;
  std::string status;
};
State& S() {
  static State s;
  return s;
}

bool FilterEvent(const engine::InputEvent& e) {
  // The toggle key's release is kept from the game too, since the game did not see the press.
  if (e.key == Inspector::kToggleKey && (e.type == engine::InputEvent::Type::KeyDown || e.type == engine::InputEvent::Type::KeyUp)) {
    if (e.type == engine::InputEvent::Type::KeyDown) Inspector::SetOpen(!S().open);
    return true;
  }
  return S().open && S().input.Take(e);
}

// "Light 3  Torch Light": the kind, the item's place among the scene's items of its kind (many
// share a name), its object's name.
std::string ItemLabel(const SceneItem& item) {
  // Counts up to and including the item: with Light, Light, caster, Light in the list, the last
  // one is number 3. An item not in the list gets the full count of its kind.
  int number = 0;
  for (const SceneItem& other : S().items) {
    if (other.kind == item.kind) ++number;
    if (other == item) break;
  }
  engine::Behaviour* c = item.component.get();
  const std::string name = c && c->gameObject() ? c->gameObject()->name : std::string("?");
  return std::string(KindName(item.kind)) + " " + std::to_string(number) + "  " + name;
}

// A click on the world (not on a window) selects what lies nearest to it.
void PickInWorld() {
  const ImGuiIO& io = ImGui::GetIO();
  if (io.WantCaptureMouse || !ImGui::IsMouseClicked(ImGuiMouseButton_Left)) return;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // The flip made in ImGuiInput::NewFrame is undone here, giving y from the bottom: 20 from the
  // top of 720 is 700 again.
  const engine::Vector3 world = camera->ScreenToWorldPoint({io.MousePos.x, io.DisplaySize.y - io.MousePos.y, 0});
  if (const SceneItem* nearest = NearestItem(S().items, {world.x, world.y})) S().selection = *nearest;
}

void SaveProfile() {
  Lighting2DSettingsProfile* profile = ActiveLightingProfile();
  const std::filesystem::path file = profile ? LightingProfileFile(*profile) : std::filesystem::path();
  if (file.empty()) {
    S().status = "The lighting profile has no file to save to";
    return;
  }
  S().status = profile->Save(file) ? "Saved " + file.filename().string() : "Cannot write " + file.string();
}

void SaveMapEdits() {
  std::string status;
  for (const std::string& line : S().mapEdits.Save()) status += (status.empty() ? "" : "; ") + line;
  // Save returns no lines when no property differs from its baseline.
  S().status = status.empty() ? "Nothing edited to save into the map" : status;
}

// The save buttons, each noted by its label.
void SaveButtons() {
  if (ImGui::Button("Save profile")) SaveProfile();
  fields::NoteRect("Save profile");
  if (S().mapEdits.any()) {
    ImGui::SameLine();
    if (ImGui::Button("Save map lights")) SaveMapEdits();
    fields::NoteRect("Save map lights");
  }
  // The text goes in as an argument, so a percent sign in a file name is not read as a format.
  if (!S().status.empty()) ImGui::TextWrapped("%s", S().status.c_str());
}

void ItemList() {
  ImGui::BeginChild("items", {0, kListHeight}, true);
  for (const SceneItem& item : S().items) {
    // The component's address seeds the row's ID, so rows stay distinct whatever their labels say.
    ImGui::PushID(item.component.get());
    if (ImGui::Selectable(ItemLabel(item).c_str(), item == S().selection)) S().selection = item;
    ImGui::PopID();
  }
  ImGui::EndChild();
}

// The buffer's thumbnail, with the light's figures beside it.
void LightFigures(LightingSource2D& light) {
  if (LightingBuffer2D* buffer = light.buffer.get(); buffer && buffer->renderTexture) {
    const auto texture = static_cast<std::intptr_t>(buffer->renderTexture->nativeTexture());
    // Texture rows count from the bottom; ImGui's from the top.
    ImGui::Image(reinterpret_cast<ImTextureID>(texture), {kThumbnail, kThumbnail}, {0, 1}, {1, 0});
    ImGui::SameLine();
  }
  const LightStats::Reach reach = LightStats::Casters(light);
  ImGui::BeginGroup();
  ImGui::Text("redraws in the last second: %d", S().stats.RedrawsLastSecond(light));
  ImGui::Text("casters in reach: %d", reach.inReach);
  ImGui::Text("culled: %d", reach.culled);
  if (const LightingBuffer2D* buffer = light.buffer.get(); buffer && buffer->renderTexture)
    ImGui::Text("buffer: %d x %d", buffer->renderTexture->width(), buffer->renderTexture->height());
  else
    ImGui::TextUnformatted("no buffer (not in view)");
  ImGui::EndGroup();
}

void SelectedPanel() {
  const SceneItem& item = S().selection;
  if (!item.component) {
    ImGui::TextDisabled("Nothing selected: click an item above or in the world.");
    return;
  }
  ImGui::TextUnformatted(ItemLabel(item).c_str());
  if (item.kind == SceneItem::Kind::Light) LightFigures(static_cast<LightingSource2D&>(*item.component.get()));
  S().mapEdits.Remember(item);  // as it stands before any edit
  DrawComponentFields(item);
}

void ProfilePanel() {
  Lighting2DSettingsProfile* profile = ActiveLightingProfile();
  if (!profile) {
    ImGui::TextDisabled("No lighting profile in use.");
    return;
  }
  ImGui::TextUnformatted(profile->name.c_str());
  DrawProfileFields(*profile);
}

// Begin returns false while the window is collapsed, and ImGui still requires the matching End.
void Window() {
  const ImGuiIO& io = ImGui::GetIO();
  // ImGuiLayer turns the ini file off, so position and size start from these values with each new
  // ImGui context. At a display height of 720 the window is 704 tall, with 8 pixels left above and
  // below.
  ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({420, io.DisplaySize.y - 16}, ImGuiCond_FirstUseEver);
  // Opening does not take the keyboard from the game: a click into the window does.
  if (!ImGui::Begin("Lighting inspector (F10)", nullptr, ImGuiWindowFlags_NoFocusOnAppearing)) return ImGui::End();
  ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.55f);  // room for the longest code names
  SaveButtons();
  if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) ItemList();
  if (ImGui::CollapsingHeader("Selected", ImGuiTreeNodeFlags_DefaultOpen)) SelectedPanel();
  // The result is held back so that the header's rectangle is noted, open or closed, before the
  // panel adds further widgets.
  const bool profileShown = ImGui::CollapsingHeader("Lighting profile");
  fields::NoteRect("Lighting profile");
  if (profileShown) ProfilePanel();
  ImGui::PopItemWidth();
  ImGui::End();
}

void DrawFrame() {
  State& s = S();
  if (!ImGuiLayer::BeginFrame(s.input, engine::Time::unscaledDeltaTime)) return;
  const ImGuiIO& io = ImGui::GetIO();
  fields::BeginFrame(io.DisplaySize.y);
  // Comes before the pick and the window, which both read this list.
  CollectSceneItems(s.items);
  // A component destroyed since the last frame leaves an empty reference; the whole selection is
  // reset then.
  if (!s.selection.component) s.selection = {};
  s.stats.Sample(engine::Time::unscaledTime);
  // Done before the outline and the window, so a new selection shows in the same frame.
  PickInWorld();
  if (const engine::Camera* camera = engine::Camera::main(); camera && s.selection.component)
    DrawOutline(*ImGui::GetBackgroundDrawList(), s.selection, *camera, io.DisplaySize.y);
  Window();
  ImGuiLayer::EndFrame(s.input);
}

}  // namespace

void Inspector::Install() {
  if (S().installed) return;
  S().installed = true;
  engine::Input::SetEventFilter(FilterEvent);
}

void Inspector::Shutdown() {
  // Closing first removes the overlay, so no later DrawFrame makes the ImGui context again.
  SetOpen(false);
  ImGuiLayer::Shutdown();
  if (S().installed) engine::Input::SetEventFilter(nullptr);
  S().installed = false;
}

bool Inspector::isOpen() { return S().open; }

void Inspector::SetOpen(bool open) {
  State& s = S();
  // Asking for the current state does nothing, so a second overlay is not added over the first.
  if (s.open == open) return;
  s.open = open;
  if (open) {
    s.overlay = engine::Graphics::AddOverlay(DrawFrame, kOverlayOrder);
    return;
  }
  engine::Graphics::RemoveOverlay(s.overlay);
  s.overlay = 0;
  // Events skip the input object while the inspector is closed, so a key released then would
  // otherwise still count as held on reopening.
  s.input.Clear();
  s.items.clear();
}

const SceneItem& Inspector::selection() { return S().selection; }
void Inspector::Select(const SceneItem& item) { S().selection = item; }
std::optional<engine::Rect> Inspector::FieldRect(std::string_view name) { return fields::LastRect(name); }
// A view into the stored text, which the next save replaces.
std::string_view Inspector::status() { return S().status; }
