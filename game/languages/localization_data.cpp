/*
 * Parses a language table and accepts it whole or not at all: the first bad item discards those
 * already read.
 */
#include "game/languages/localization_data.h"

#include <nlohmann/json.hpp>

std::optional<LocalizationData> LocalizationData::FromJson(std::string_view text, std::string& error) {
  // The final false turns parse exceptions off, so bad text comes back as a discarded value.
  auto parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  auto items = parsed.is_object() ? parsed.find("items") : parsed.end();
  if (!parsed.is_object() || items == parsed.end() || !items->is_array()) {
    error = "no \"items\" list";
    return std::nullopt;
  }
  LocalizationData data;
  for (const auto& item : *items) {
    auto key = item.is_object() ? item.find("key") : item.end();
    auto value = item.is_object() ? item.find("value") : item.end();
    if (!item.is_object() || key == item.end() || value == item.end() || !key->is_string() || !value->is_string()) {
      // The count of items stored so far is the bad item's zero-based index: after two good ones
      // it reads "item 2".
      error = "item " + std::to_string(data.items.size()) + " has no \"key\" and \"value\" strings";
      return std::nullopt;
    }
    data.items.push_back({key->get<std::string>(), value->get<std::string>()});
  }
  return data;
}
