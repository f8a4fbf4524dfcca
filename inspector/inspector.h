#pragma once
#include <optional>
#include <string_view>

#include "engine/core/rect.h"
#include "engine/input/key_code.h"
#include "inspector/scene_items.h"

// The lighting inspector: a window over any scene listing its lights, casters, lit tile maps
// and lit sprites, with the selected one's fields and the lighting profile's fields edited
// live, and the profile saved back to its file. F10 (a key-down F10 of an input script too)
// shows and hides it. While hidden it costs one comparison per input event: no ImGui frame,
// nothing drawn, nothing allocated.
class Inspector {
 public:
  static constexpr engine::KeyCode kToggleKey = engine::KeyCode::F10;

  // Takes the input layer's event filter; the rest is made when the inspector first opens.
  static void Install();
  // Frees ImGui and its GL objects (before the GL context goes) and gives the filter back.
  static void Shutdown();

  static bool isOpen();
  static void SetOpen(bool open);

  // The selected item (none: nothing selected).
  static const SceneItem& selection();
  static void Select(const SceneItem& item);
  // Where the field of that code name was drawn in the last frame (screen pixels, origin
  // bottom left), for tests that aim scripted clicks at it.
  static std::optional<engine::Rect> FieldRect(std::string_view name);
  // The last save's outcome, as the window shows it.
  static std::string_view status();
};
