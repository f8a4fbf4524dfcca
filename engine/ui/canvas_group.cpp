#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include <cmath>

#include "engine/core/mathf.h"

namespace engine {

namespace {
// Calls fn on each enabled group at and above `go` until it returns false.
template <class Fn>
void ForEachGroup(const GameObject* go, Fn&& fn) {
  // Walks the components in place: every graphic asks this every frame.
  for (const Transform* t = go->transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && !fn(g)) return;
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject* go) {
  float alpha = 1;
  ForEachGroup(go, [&alpha](CanvasGroup* g) {
    alpha *= std::isnan(g->alpha) ? 1.0f : Mathf::Clamp01(g->alpha);
    return true;
  });
  return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject* go) {
  bool yes = true;
  ForEachGroup(go, [&yes](CanvasGroup* g) { return yes = g->interactable; });
  return yes;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* go) {
  bool yes = true;
  ForEachGroup(go, [&yes](CanvasGroup* g) { return yes = g->blocksRaycasts; });
  return yes;
}

}  // namespace engine
