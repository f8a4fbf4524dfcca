#pragma once
#include <cstdint>
#include <span>
#include <string>

// The languages a player can choose, by the slot stored in the settings' "lang".

constexpr std::int32_t kSystemLanguage = -1;  // follow the device's language

struct LanguageOption {
  std::int32_t lang;
  const char* nameKey;   // localization key of the name shown in the settings
  const char* fileName;  // its table under "Languages/"; none for the system's choice
};

// System, English, Français, Español: the order the settings step through.
std::span<const LanguageOption> LanguageOptions();

// The option of a slot; none for a slot the game does not know.
const LanguageOption* FindLanguageOption(std::int32_t lang);

// The slot after `lang`, wrapping round to the system's language.
std::int32_t NextLanguage(std::int32_t lang);
