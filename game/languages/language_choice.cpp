/*
 * Keeps the selectable languages in one fixed table and answers look-ups by scanning it, so the
 * table's order is also the stepping order.
 */
#include "game/languages/language_choice.h"

#include <algorithm>

namespace {
constexpr LanguageOption kOptions[] = {
    {kSystemLanguage, "language_system", nullptr},
    {0, "language_en", "localizedText_en"},
    {1, "language_fr", "localizedText_fr"},
    {2, "language_es", "localizedText_es"},
};
}  // namespace

std::span<const LanguageOption> LanguageOptions() { return kOptions; }

const LanguageOption* FindLanguageOption(std::int32_t lang) {
  auto it = std::find_if(std::begin(kOptions), std::end(kOptions), [lang](const auto& o) { return o.lang == lang; });
  return it == std::end(kOptions) ? nullptr : it;
}

std::int32_t NextLanguage(std::int32_t lang) {
  const LanguageOption* current = FindLanguageOption(lang);
  // An unknown slot starts over like the last one does: 2 gives -1, 7 gives -1, while -1 gives 0.
  if (!current || current + 1 == std::end(kOptions)) return kOptions[0].lang;
  return (current + 1)->lang;
}
