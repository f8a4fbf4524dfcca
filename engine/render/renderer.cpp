#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/sorting_layer.h"

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> all;
  return all;
}
}  // namespace

Renderer::~Renderer() { std::erase(Registry(), this); }

Material* Renderer::material() {
  if (!ownMaterial_ || ownMaterial_ != sharedMaterial) {
    if (!sharedMaterial) return nullptr;
    ownMaterial_ = std::make_shared<Material>(*sharedMaterial);
    ownMaterial_->name = sharedMaterial->name + " (Instance)";
    sharedMaterial = ownMaterial_;
  }
  return ownMaterial_.get();
}

void Renderer::SetSortingLayerID(int id) { sortingLayerId_ = SortingLayers::IsValid(id) ? id : 0; }
std::string Renderer::sortingLayerName() const { return SortingLayers::IDToName(sortingLayerId_); }
void Renderer::SetSortingLayerName(std::string_view n) { sortingLayerId_ = SortingLayers::NameToID(n); }

void Renderer::OnEnable() { Registry().push_back(this); }

void Renderer::OnDisable() {
  std::erase(Registry(), this);
  visible_ = false;
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

void Renderer::UpdateVisibility(int frame) {
  // Callbacks may enable or disable renderers: walk a copy, of those whose visibility changes
  // only (few in a frame: a level's renderers mostly stay in view or out of it).
  static std::vector<Ref<Renderer>> walk;
  walk.clear();
  for (Renderer* r : Registry())
    if ((r->seenFrame_ == frame) != r->visible_) walk.emplace_back(r);
  for (const Ref<Renderer>& ref : walk) {
    Renderer* r = ref.get();
    if (!r) continue;
    bool seen = r->seenFrame_ == frame;
    if (seen == r->visible_) continue;
    r->visible_ = seen;
    World::CallVisibilityOnObject(r->gameObject(), seen);
  }
}

Bounds Renderer::WorldBounds(const Bounds& local) const {
  return TransformBounds(transform()->localToWorldMatrix(), local);
}

}  // namespace engine
