/*
 * Finds the live root canvases, scales them to the screen and walks their graphics in drawing
 * order. OnEnable and OnDisable keep a registry of canvases in enabling order, which
 * SortedRootCanvases filters and sorts into a second shared list. A nested canvas takes its scale
 * from the outermost one, found by RootOf.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
std::vector<Canvas*>& Sorted() {
  static std::vector<Canvas*> sorted;
  return sorted;
}

// An inactive object ends its whole branch, while a disabled graphic is skipped alone.
void Walk(const GameObject* go, const std::function<void(Graphic*)>& fn) {
  if (!go->activeInHierarchy()) return;
  for (auto& c : go->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) fn(g);
  for (Transform* child : go->transform()->children()) Walk(child->gameObject(), fn);
}
}  // namespace

float Canvas::scaleFactor() const {
  const Canvas* root = RootOf(gameObject());
  if (root && root != this) return root->scaleFactor();
  Vector2 screen = screenSize();
  // Zero, negative or NaN sizes fall back to 1, as their logarithms would be unusable.
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0)) return 1;
  float t = Mathf::Clamp01(std::isnan(matchWidthOrHeight) ? 0.5f : matchWidthOrHeight);
  float logWidth = std::log2(screen.x / referenceResolution.x);
  float logHeight = std::log2(screen.y / referenceResolution.y);
  // With t = 0.5, a screen twice the reference width and equal in height gives logs 1 and 0, so
  // the scale is 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

Rect Canvas::area() const {
  Vector2 screen = screenSize();
  float s = scaleFactor();
  return {0, 0, screen.x / s, screen.y / s};
}

bool Canvas::isRootCanvas() const { return RootOf(gameObject()) == this; }

Canvas* Canvas::RootOf(const GameObject* go) {
  Canvas* root = nullptr;
  // Keeps overwriting root up to the top, so the outermost canvas wins, not the nearest.
  for (const Transform* t = go->transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

// The returned list is shared and refilled by each call, so a caller must not rely on it across
// another call.
const std::vector<Canvas*>& Canvas::SortedRootCanvases() {
  auto& sorted = Sorted();
  sorted.clear();
  // Inserted in order, after equals: stable without the buffer std::stable_sort would allocate.
  for (Canvas* c : Registry())
    if (c->isRootCanvas())
      sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), c->sortingOrder,
                                     [](int order, const Canvas* e) { return order < e->sortingOrder; }),
                    c);
  return sorted;
}

void Canvas::ForEachGraphic(const std::function<void(Graphic*)>& fn) const { Walk(gameObject(), fn); }

Vector2 Canvas::screenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

void Canvas::Awake() { RectTransform::Of(gameObject())->Stretch(); }
void Canvas::OnEnable() { Registry().push_back(this); }
void Canvas::OnDisable() { std::erase(Registry(), this); }

}  // namespace engine
