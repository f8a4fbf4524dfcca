/*
 * Checks the screen width every frame and, when it has changed, sets the camera's aspect and
 * scales the picture to fill the view.
 */
#include "game/gameplay/scale_background.h"

#include "engine/core/debug.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

void ScaleBackground::Update() {
  Refit(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

void ScaleBackground::Refit(float width, float height) {
  if (width == lastScreenWidth) return;

  auto* renderer = backgroundImg ? backgroundImg->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!cam || !renderer || !renderer->sprite) {
    // Warns once only, since this check fails again every frame until the references are set.
    if (!warned_) engine::Debug::LogWarning("ScaleBackground: no camera or no background sprite to fit", this);
    warned_ = true;
    return;
  }
  const engine::Rect rect = renderer->sprite->rect();
  // A minimised window or an empty picture has nothing to fit: try again next frame.
  if (!(width > 0 && height > 0 && rect.width > 0 && rect.height > 0)) return;

  const float aspect = width / height;
  cam->SetAspect(aspect);
  const float viewHeight = cam->orthographicSize * 100 * 2;  // pixels, at 100 pixels per unit
  // An orthographic size of 5 gives a height of 1000 pixels; at aspect 2, a 1000 by 1000 picture
  // is scaled by (2, 1).
  backgroundImg->transform()->SetLocalScale({aspect * viewHeight / rect.width, viewHeight / rect.height, 1});
  // Stored only after a full refit, so the early returns above lead to another try.
  lastScreenWidth = width;
}
