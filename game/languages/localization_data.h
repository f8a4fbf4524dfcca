#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LocalizationItem {
  std::string key;
  std::string value;
};

// One language table as stored: {"items": [{"key": "...", "value": "..."}, ...]}.
struct LocalizationData {
  std::vector<LocalizationItem> items;

  // None, with the reason in `error`, when the text is not such a table.
  static std::optional<LocalizationData> FromJson(std::string_view text, std::string& error);
};
