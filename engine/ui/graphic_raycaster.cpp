/*
 * Hit-tests by walking the root canvases in sorted order and letting each later match replace the
 * earlier one, then climbs from the winning graphic to the nearest live control.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

Graphic* GraphicRaycaster::Raycast(Vector2 screenPoint) {
  Graphic* hit = nullptr;
  for (Canvas* canvas : Canvas::SortedRootCanvases())
    canvas->ForEachGraphic([&](Graphic* g) {
      auto* rt = g->GetComponent<RectTransform>();
      if (g->raycastTarget && rt && rt->ScreenRect().Contains(screenPoint) &&
          CanvasGroup::BlocksRaycastsAt(g->gameObject()))
        hit = g;
    });
  return hit;
}

Selectable* GraphicRaycaster::SelectableAt(Vector2 screenPoint) {
  Graphic* hit = Raycast(screenPoint);
  // A topmost graphic with no control on it or above it yields null, even when another control
  // lies underneath.
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (auto* s = t->gameObject()->GetLiveComponent<Selectable>()) return s;
  return nullptr;
}

}  // namespace engine
