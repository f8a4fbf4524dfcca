#include "game/gameplay/scale_background.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

void ScaleBackground::Update() {
  Refit(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

void ScaleBackground::Refit(float width, float height) {
  // A change of height alone matters too: a taller screen must show the whole width of the court.
  if (width == lastScreenWidth && height == lastScreenHeight) return;

  auto* renderer = backgroundImg ? backgroundImg->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!cam || !renderer || !renderer->sprite) {
    if (!warned_) engine::Debug::LogWarning("ScaleBackground: no camera or no background sprite to fit", this);
    warned_ = true;
    return;
  }
  const engine::Rect rect = renderer->sprite->rect();
  // A minimised window or an empty picture has nothing to fit: try again next frame.
  if (!(width > 0 && height > 0 && rect.width > 0 && rect.height > 0)) return;

  const float aspect = width / height;
  cam->SetAspect(aspect);
  if (keepInView.x > 0 && keepInView.y > 0)
    cam->orthographicSize = std::max(keepInView.y / 2, keepInView.x / (2 * aspect));
  const float viewHeight = cam->orthographicSize * 100 * 2;  // pixels, at 100 pixels per unit
  const float scale = std::max(aspect * viewHeight / rect.width, viewHeight / rect.height);
  backgroundImg->transform()->SetLocalScale({scale, scale, 1});
  lastScreenWidth = width;
  lastScreenHeight = height;
}
