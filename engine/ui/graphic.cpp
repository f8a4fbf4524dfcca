/*
 * Ties a graphic to its object's rectangle transform and root canvas and works out its drawing
 * colour; the canvas and the group alpha are looked up on each call, not stored here.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return Canvas::RootOf(gameObject()); }

Color Graphic::FinalColor() const {
  Color c = color * tint_;
  c.a *= CanvasGroup::AlphaAt(gameObject());
  return c;
}

void Graphic::Awake() { RectTransform::Of(gameObject()); }

}  // namespace engine
