#pragma once
#include <imgui.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/color.h"
#include "engine/core/rect.h"
#include "engine/core/vector.h"

// The inspector's field widgets, one per field type, each labelled with the field's code name.
// Each returns true when the value was changed this frame, and notes where it was drawn (what
// tests aim scripted clicks at). Numbers stay finite and within the given range, typed or dragged.
namespace fields {

// Notes where the last item was drawn under `name`.
void NoteRect(const char* name);

bool Edit(const char* name, bool& value);
bool Edit(const char* name, int& value, int min = -1000000, int max = 1000000);
bool Edit(const char* name, float& value, float speed, float min, float max);
bool Edit(const char* name, engine::Vector2& value, float speed, float min, float max);
bool Edit(const char* name, engine::Color& value);
bool Edit(const char* name, std::string& value);
// A read-only line.
void Show(const char* name, const std::string& text);

template <class E>
using Names = std::span<const std::pair<const char*, E>>;

// An enumeration by its members' names.
template <class E>
bool EditEnum(const char* name, E& value, Names<E> names) {
  const char* current = "?";
  for (const auto& [n, v] : names)
    if (v == value) current = n;
  bool changed = false;
  if (ImGui::BeginCombo(name, current)) {
    for (const auto& [n, v] : names)
      if (ImGui::Selectable(n, v == value) && v != value) {
        value = v;
        changed = true;
      }
    ImGui::EndCombo();
  }
  NoteRect(name);
  return changed;
}
// Where the field `name` was drawn in the last frame (screen pixels, origin bottom left).
std::optional<engine::Rect> LastRect(std::string_view name);
// Starts a frame's notes (the screen is `height` pixels high).
void BeginFrame(float height);

}  // namespace fields
