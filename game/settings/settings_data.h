#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The player's settings; also the layout of "settings.json".
struct SettingsData {
  std::int32_t lang = -1;  // stored and loaded; the language itself follows the system
  bool fullscreen = true;
  bool vsync = true;
  float volume = 0.75f;  // linear, 0 to 1

  // The settings of a first start, when there is no file yet: the defaults with vertical sync
  // on (stored `vsync` false: the stored switch is inverted on the renderer, and files on
  // players' machines keep that meaning).
  static SettingsData FirstStart();

  // One compact line: {"lang":-1,"fullscreen":true,"vsync":true,"volume":0.75}
  std::string ToJson() const;
  // None when the text is not a JSON object. Keys that are missing keep their defaults;
  // a key of the wrong kind, or an absurd value, keeps its default (or is clamped) and
  // adds a line to `problems`.
  static std::optional<SettingsData> FromJson(std::string_view text, std::string* problems = nullptr);

  bool operator==(const SettingsData&) const = default;
};
