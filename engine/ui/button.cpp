/*
 * Runs a button's click handlers: pointer clicks and submits both go through Press, which invokes
 * them only while the button is live and interactable.
 */
#include "engine/ui/button.h"

namespace engine {

void UIEvent::Invoke() const {
  auto listeners = listeners_;
  for (auto& l : listeners)
    if (l) l();
}

void Button::OnPointerClick() { Press(); }

void Button::OnSubmit() { Press(); }

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace engine
