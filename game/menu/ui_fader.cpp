/*
 * Moves a canvas group's alpha in a straight line from its present value to 0 or 1, one step per
 * fixed update.
 */
#include "game/menu/ui_fader.h"

#include <algorithm>

#include "engine/core/time.h"

void UIFader::FadeIn(float duration) { Fade(1, duration); }

void UIFader::FadeOut(float duration) { Fade(0, duration); }

void UIFader::Fade(float end, float duration) {
  if (!uiElement) return;
  StartCoroutine(FadeCanvasGroup(uiElement, uiElement->alpha, end, duration));
}

engine::Coroutine UIFader::FadeCanvasGroup(engine::Ref<engine::CanvasGroup> cg, float start, float end, float lerpTime) {
  _timeStartedLerping = engine::Time::time;
  // Tested again after each wait, so the fade ends if the group is gone.
  while (cg) {
    // A fade of no length (or a nonsensical one) goes straight to its end.
    float f = lerpTime > 0 ? (engine::Time::time - _timeStartedLerping) / lerpTime : 1.0f;
    // Fading from 1 to 0, a quarter of the way gives 0.75; the clamp stops a late last step from
    // overshooting.
    cg->alpha = start + std::clamp(f, 0.0f, 1.0f) * (end - start);
    if (f >= 1) co_return;
    co_await engine::WaitForFixedUpdate{};
  }
}
