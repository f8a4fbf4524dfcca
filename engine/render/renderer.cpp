#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/sorting_layer.h"

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> all;
  return all;
}

// The enabled renderers by where their boxes are, for the cameras' cull. Cells of 8 units
// (a game screen is a few of them across), boxes filed 2 units wider (a sprite swaying by less
// stays where it is filed); a box over 256 cells is tested by every camera.
SpatialGrid<Renderer>& Grid() {
  static SpatialGrid<Renderer> grid(8, 2, 256, 1 << 14);
  return grid;
}

std::vector<Renderer*>& Visible() {
  static std::vector<Renderer*> visible;
  return visible;
}

// Renderers seen this frame that were not visible: with those that were and are no longer,
// all the visibility that can change in a frame.
std::vector<Renderer*>& Entering() {
  static std::vector<Renderer*> entering;
  return entering;
}

constexpr std::size_t kNotVisible = ~std::size_t{0};
unsigned long long enablings = 0;
}  // namespace

Renderer::~Renderer() {
  Unfile();
  LeaveVisible();
}

Material* Renderer::material() {
  // Assigning another sharedMaterial makes the next call copy again; until then the copy is itself
  // sharedMaterial and is returned as it is.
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

void Renderer::OnEnable() { File(); }

void Renderer::OnDisable() {
  Unfile();
  LeaveVisible();
}

void Renderer::File() {
  if (placement_.placed) return;
  enabledOrder_ = ++enablings;
  Registry().push_back(this);
  if (!boundsFollowTransform()) return Grid().PlaceAlways(this, placement_);
  watched_ = transform();
  watched_->Watch(this);
  Place();
}

void Renderer::Unfile() {
  if (!placement_.placed) return;
  std::erase(Registry(), this);
  Grid().Remove(this, placement_);
  if (watched_) watched_->Unwatch(this);
  watched_ = nullptr;
}

void Renderer::BoundsChanged() {
  if (placement_.placed && boundsFollowTransform()) Place();
}

void Renderer::Place() {
  const Bounds b = bounds();
  const Vector3 lo = b.min(), hi = b.max();
  Grid().Place(this, placement_, lo.x, lo.y, hi.x, hi.y);
}

void Renderer::TransformChanged() { Grid().MarkStale(this, placement_); }

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

const std::vector<Renderer*>& Renderer::Near(float minX, float minY, float maxX, float maxY) {
  Grid().RefileStale([](Renderer* r) { r->Place(); });
  static std::vector<Renderer*> near;
  return Grid().Near(minX, minY, maxX, maxY, Registry(), near,
                     [](const Renderer* a, const Renderer* b) { return a->enabledOrder_ < b->enabledOrder_; });
}

void Renderer::MarkSeen(int frame) {
  seenFrame_ = frame;
  if (visible_ || entering_) return;
  entering_ = true;
  Entering().push_back(this);
}

void Renderer::LeaveVisible() {
  visible_ = false;
  if (entering_) {
    std::erase(Entering(), this);
    entering_ = false;
  }
  if (visibleIndex_ == kNotVisible) return;
  std::vector<Renderer*>& visible = Visible();
  visible[visibleIndex_] = visible.back();
  visible[visibleIndex_]->visibleIndex_ = visibleIndex_;
  visible.pop_back();
  visibleIndex_ = kNotVisible;
}

void Renderer::UpdateVisibility(int frame) {
  // Only those seen anew and those visible can change; callbacks may enable or disable
  // renderers, so they are called over handles, in enabling order.
  static std::vector<Renderer*> changed;
  static std::vector<Ref<Renderer>> walk;
  // As many as there may be renderers, so that a view showing more of them than before
  // allocates nothing.
  if (const std::size_t most = Registry().capacity(); Visible().capacity() < most) {
    Visible().reserve(most);
    changed.reserve(most);
    walk.reserve(most);
  }
  changed.clear();
  for (Renderer* r : Entering()) {
    r->entering_ = false;
    if (r->seenFrame_ == frame) changed.push_back(r);
  }
  Entering().clear();
  for (Renderer* r : Visible())
    if (r->seenFrame_ != frame) changed.push_back(r);
  std::sort(changed.begin(), changed.end(), [](const Renderer* a, const Renderer* b) { return a->enabledOrder_ < b->enabledOrder_; });
  walk.assign(changed.begin(), changed.end());
  for (const Ref<Renderer>& ref : walk) {
    Renderer* r = ref.get();
    if (!r || !r->placement_.placed) continue;
    const bool seen = r->seenFrame_ == frame;
    if (seen == r->visible_) continue;
    if (seen) {
      r->visible_ = true;
      r->visibleIndex_ = Visible().size();
      Visible().push_back(r);
    } else {
      r->LeaveVisible();
    }
    World::CallVisibilityOnObject(r->gameObject(), seen);
  }
}

Bounds Renderer::WorldBounds(const Bounds& local) const {
  return TransformBounds(transform()->localToWorldMatrix(), local);
}

}  // namespace engine
