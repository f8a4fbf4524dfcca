/*
 * Writes the manager's text for its key into the object's text component, at start and again
 * whenever Refresh is called after a language change.
 */
#include "game/languages/localized_text.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "game/languages/localization_manager.h"

void LocalizedText::Start() { Refresh(); }

void LocalizedText::Refresh() {
  auto* uiText = GetComponent<engine::Text>();
  // Scene text is sought only when there is no interface text, so at most one pointer is set.
  auto* meshText = uiText ? nullptr : GetComponent<engine::TextMesh>();
  if (!uiText && !meshText) return;
  if (!LocalizationManager::instance) {
    // A scene started without the manager keeps the text it was built with.
    engine::Debug::LogWarning("LocalizedText: no localization manager for key \"" + key + "\"", this);
    return;
  }
  std::string value = LocalizationManager::instance->GetLocalizedValue(key);
  if (uiText) uiText->text = value;
  else meshText->text = value;
}
