#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const {
  static const std::string none;
  return gameObject_ ? gameObject_->tag : none;
}

void Component::RefreshLive() {
  // An object being destroyed takes its components out itself; none joins the frame meanwhile.
  if (!gameObject_ || destroying_ || gameObject_->destroying_) return;
  if (!awoken_ && gameObject_->activeInHierarchy()) {
    awoken_ = true;
    Ref<Component> self(this);
    Awake();
    // Awake may destroy this component or its object, or deactivate the object.
    if (!self || destroying_ || gameObject_->destroying_) return;
  }
  bool active = gameObject_->activeInHierarchy();
  bool shouldLive = active && EnabledSelf();
  if (shouldLive == live_) return;
  live_ = shouldLive;
  if (live_) {
    World::AddLive(this);
    if (!started_) World::AddPendingStart(this);
    OnEnable();
  } else {
    World::RemoveLive(this);
    // Routines belong to an object that is active; they end when it goes inactive.
    if (!active)
      if (auto* b = dynamic_cast<Behaviour*>(this)) b->StopAllCoroutines();
    OnDisable();
  }
}

void Component::RestFrameHooks() { World::Rest(this); }
void Component::WakeFrameHooks() { World::Wake(this); }

void Component::OnDestroyRequested(bool immediate) {
  if (destroying_ || !gameObject_) return;
  if (!immediate) {
    World::MarkForDestroy(this);
    return;
  }
  destroying_ = true;
  if (live_) {
    live_ = false;
    World::RemoveLive(this);
    OnDisable();
  }
  if (awoken_) OnDestroy();
  if (auto* b = dynamic_cast<Behaviour*>(this)) b->StopAllCoroutines();
  ReleaseIdentity();
  gameObject_->RemoveComponent(this);  // deletes this
}

Behaviour::~Behaviour() {
  if (!routines_.empty()) --holdingRoutines_;
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  RefreshLive();
}

int Behaviour::StartCoroutine(Coroutine routine) {
  if (!isLive()) return 0;  // an inactive object runs no routines
  int id = nextRoutineId_++;
  if (routines_.empty()) ++holdingRoutines_;
  routines_.push_back({id, Coroutine(), false});
  RunRoutine(routines_.size() - 1, std::move(routine));
  return id;
}

bool Behaviour::RunRoutine(std::size_t index, Coroutine running) {
  // The routine runs outside the list: it may start or stop routines, or destroy its component.
  Ref<Component> self(this);
  ++resuming_;
  running.Resume();
  if (!self) return false;
  --resuming_;
  Routine& r = routines_[index];
  if (!r.stopped && !running.done()) r.coroutine = std::move(running);
  else r.stopped = true;
  return true;
}

void Behaviour::StopCoroutine(int id) {
  for (auto& r : routines_)
    if (r.id == id) {
      r.stopped = true;
      r.coroutine = Coroutine();  // destroyed: its locals are released now
    }
  Prune();
}

void Behaviour::StopAllCoroutines() {
  for (auto& r : routines_) {
    r.stopped = true;
    r.coroutine = Coroutine();
  }
  Prune();
}

void Behaviour::ResumeCoroutines(bool fixedPhase) {
  for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
    Routine& r = routines_[i];
    if (r.stopped || !r.coroutine.Ready(fixedPhase)) continue;
    if (!RunRoutine(i, std::move(r.coroutine))) return;
  }
  Prune();
}

void Behaviour::Prune() {
  if (resuming_ > 0 || routines_.empty()) return;
  std::erase_if(routines_, [](const Routine& r) { return r.stopped; });
  if (routines_.empty()) --holdingRoutines_;
}

}  // namespace engine
