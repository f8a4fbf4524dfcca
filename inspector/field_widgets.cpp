/*
 * Wraps ImGui widgets so that edits are checked before they reach the caller's value, and records
 * where each was drawn. BeginFrame must come before a frame's widgets, since it supplies the
 * height NoteRect needs and retires the older notes.
 */
#include "inspector/field_widgets.h"

#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace fields {

namespace {
struct Notes {
  std::vector<std::pair<std::string, engine::Rect>> last, current;
  float height = 0;
};
Notes& N() {
  static Notes notes;
  return notes;
}

constexpr ImGuiSliderFlags kClamp = ImGuiSliderFlags_AlwaysClamp;

bool Finite(float v) { return std::isfinite(v); }
}  // namespace

void BeginFrame(float height) {
  Notes& n = N();
  // After the swap `current` holds the notes from two frames ago, which are then cleared.
  std::swap(n.last, n.current);
  n.current.clear();
  n.height = height;
}

void NoteRect(const char* name) {
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  // ImGui counts y downwards: on a screen 720 high, an item from 100 to 120 gets its bottom edge
  // at 720 - 120 = 600.
  N().current.push_back({name, {min.x, N().height - max.y, max.x - min.x, max.y - min.y}});
}

// Names are compared without ImGui ids, so of several fields called "type" the first one noted is
// found.
std::optional<engine::Rect> LastRect(std::string_view name) {
  // The frame being drawn, else the one before it (a test asks between frames).
  for (const auto* list : {&N().current, &N().last})
    for (const auto& [n, r] : *list)
      if (n == name) return r;
  return std::nullopt;
}

bool Edit(const char* name, bool& value) {
  bool changed = ImGui::Checkbox(name, &value);
  NoteRect(name);
  return changed;
}

bool Edit(const char* name, int& value, int min, int max) {
  // The widget works on a clamped copy; a value out of range stays untouched until the user edits
  // it.
  int v = std::clamp(value, min, max);
  bool changed = ImGui::DragInt(name, &v, 0.2f, min, max, "%d", kClamp) && v != value;
  NoteRect(name);
  if (changed) value = v;
  return changed;
}

bool Edit(const char* name, float& value, float speed, float min, float max) {
  // NaN or infinity cannot be clamped usefully, so dragging starts from `min`.
  float v = Finite(value) ? std::clamp(value, min, max) : min;
  bool changed = ImGui::DragFloat(name, &v, speed, min, max, "%.3f", kClamp) && Finite(v) && v != value;
  NoteRect(name);
  if (changed) value = v;
  return changed;
}

bool Edit(const char* name, engine::Vector2& value, float speed, float min, float max) {
  float v[2] = {value.x, value.y};
  bool changed = ImGui::DragFloat2(name, v, speed, min, max, "%.3f", kClamp) && Finite(v[0]) && Finite(v[1]) &&
                 (v[0] != value.x || v[1] != value.y);
  NoteRect(name);
  if (changed) value = {v[0], v[1]};
  return changed;
}

bool Edit(const char* name, engine::Color& value) {
  float v[4] = {value.r, value.g, value.b, value.a};
  bool changed = ImGui::ColorEdit4(name, v, ImGuiColorEditFlags_Float);
  NoteRect(name);
  // An edit to one channel writes all four clamped: red 2 becomes 1 when only alpha was changed.
  for (float& c : v) c = Finite(c) ? std::clamp(c, 0.0f, 1.0f) : 0.0f;
  if (changed) value = {v[0], v[1], v[2], v[3]};
  return changed;
}

bool Edit(const char* name, std::string& value) {
  bool changed = ImGui::InputText(name, &value);
  NoteRect(name);
  return changed;
}

void Show(const char* name, const std::string& text) {
  ImGui::LabelText(name, "%s", text.c_str());
  NoteRect(name);
}

}  // namespace fields
