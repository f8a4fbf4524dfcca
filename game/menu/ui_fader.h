#pragma once
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"

// Fades a group of interface elements in or out on game time (a paused game does not fade).
class UIFader : public engine::Behaviour {
 public:
  engine::Ref<engine::CanvasGroup> uiElement;

  void FadeIn(float duration);
  void FadeOut(float duration);
  // The fade routine, to be started on this fader.
  engine::Coroutine FadeCanvasGroup(engine::Ref<engine::CanvasGroup> cg, float start, float end, float lerpTime);

 private:
  void Fade(float end, float duration);
  float _timeStartedLerping = 0;
};
