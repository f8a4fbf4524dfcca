/*
 * Refit runs each frame from Update but moves the camera only when the screen size differs from
 * the one last fitted; Frame clears that size to force a fit.
 */
#include "game/showcase/showcase_view.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "lighting/manager/lighting_manager_2d.h"

float ShowcaseView::FitSize(const engine::Rect& bounds, float aspect, float margin) {
  const float halfHeight = bounds.height * 0.5f + margin;
  const float halfWidth = bounds.width * 0.5f + margin;
  // Bounds 20 by 10 with margin 0.25 give half sizes 10.25 and 5.25: aspect 2 needs max(5.25,
  // 5.125) = 5.25, aspect 1 needs 10.25.
  return std::max(halfHeight, aspect > 0 ? halfWidth / aspect : halfHeight);
}

void ShowcaseView::Frame(const engine::Rect& bounds) {
  bounds_ = bounds;
  // Zero matches no usable screen size, so new bounds are fitted even on an unchanged screen.
  fittedWidth_ = fittedHeight_ = 0;
  Refit();
}

void ShowcaseView::Refit() {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  if (!cam || w <= 0 || h <= 0 || (w == fittedWidth_ && h == fittedHeight_)) return;
  const engine::Vector2 c = bounds_.center();
  cam->transform()->SetPosition({c.x, c.y, cam->transform()->position().z});
  cam->orthographicSize = FitSize(bounds_, static_cast<float>(w) / h, margin);
  fittedWidth_ = w;
  fittedHeight_ = h;
}

void ShowcaseView::Update() {
  Refit();
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::Escape)) engine::SceneManager::LoadScene("Menu");
}
