/*
 * Resolves a rectangle by recursion up the hierarchy: Place asks the nearest rectangle above for
 * its ChildSpace, which calls that one's Place in turn, until a canvas or the bare screen ends the
 * chain. Layout stays unscaled on the way down while scale and offset accumulate beside it;
 * CanvasRect applies them at the end and ScreenRect adds the canvas scale. No result is stored, so
 * a query reflects the current anchors and scales.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Sorting the corners keeps width and height from going negative when a negative scale mirrors the
// element.
Rect FromCorners(Vector2 a, Vector2 b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

// The rectangle transform nearest above `go`, skipping plain objects.
const RectTransform* ParentRect(const GameObject* go) {
  for (Transform* t = go->transform()->parent(); t; t = t->parent())
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) return rt;
  return nullptr;
}
}  // namespace

RectTransform* RectTransform::Of(GameObject* go) {
  if (auto* rt = go->GetComponent<RectTransform>()) return rt;
  return go->AddComponent<RectTransform>();
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

RectTransform::Placement RectTransform::Place() const {
  if (auto* canvas = GetComponent<Canvas>()) return {canvas->area()};
  Placement parent;
  if (const RectTransform* p = ParentRect(gameObject())) {
    parent = p->ChildSpace();
  } else {
    Vector2 screen = Canvas::screenSize();
    parent.layout = {0, 0, screen.x, screen.y};
  }
  Vector2 origin = parent.layout.position(), extent = parent.layout.size();
  Vector2 boxMin = origin + Mul(anchorMin, extent), boxMax = origin + Mul(anchorMax, extent);
  Vector2 box = boxMax - boxMin;
  // With a parent 400 wide at x 0, anchors 0 and 1, pivot 0.5 and sizeDelta -20, the box is 400,
  // the own width 380, the pivot lands at 200 and min at 10: a margin of 10 on both sides.
  Vector2 own = box + sizeDelta;
  Vector2 pivotAt = boxMin + Mul(box, pivot) + anchoredPosition;
  Vector2 min = pivotAt - Mul(pivot, own);
  return {{min.x, min.y, own.x, own.y}, parent.scale, parent.offset};
}

RectTransform::Placement RectTransform::ChildSpace() const {
  Placement p = Place();
  Vector3 local = transform()->localScale();
  Vector2 s{local.x, local.y};
  Vector2 pivotAt = p.layout.position() + Mul(pivot, p.layout.size());
  // offset + scale * (pivotAt + s * (q - pivotAt))
  p.offset = p.offset + Mul(Mul(p.scale, pivotAt), Vector2{1 - s.x, 1 - s.y});
  // The offset needs the parent's scale, so this comes after it. With the pivot at 50, parent
  // scale 1 and local scale 2, the offset is -50 and the pivot still maps to -50 + 2 * 50 = 50.
  p.scale = Mul(p.scale, s);
  return p;
}

Vector2 RectTransform::size() const { return Place().layout.size(); }

Rect RectTransform::CanvasRect() const {
  Placement p = ChildSpace();
  Vector2 a = p.offset + Mul(p.scale, p.layout.position());
  Vector2 b = p.offset + Mul(p.scale, p.layout.position() + p.layout.size());
  return FromCorners(a, b);
}

Rect RectTransform::ScreenRect() const {
  Rect r = CanvasRect();
  const Canvas* canvas = Canvas::RootOf(gameObject());
  float s = canvas ? canvas->scaleFactor() : 1.0f;
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

}  // namespace engine
