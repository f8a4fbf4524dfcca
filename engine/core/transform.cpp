/*
 * Keeps a tree of transforms that store only local position, rotation and scale; world values are
 * worked out on demand by walking up the parents. The world setters convert into the parent's
 * space and hand over to the local setters, which end in Touch. Touch stamps a new version and
 * tells the watchers, with the watchedBelow_ counts steering it past branches that have none.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

namespace {
// Shared by all transforms, so a later change anywhere gets a higher number than the earlier ones;
// version() relies on that.
unsigned long long versionCounter = 0;
}

Transform::~Transform() {
  // The ancestors' counts must lose this whole branch while parent_ still leads to them.
  if (parent_) {
    parent_->CountWatchersBelow(-watchedBelow_);
    std::erase(parent_->children_, this);
  }
  for (Transform* child : children_) child->parent_ = nullptr;
}

void Transform::Touch() {
  localVersion_ = ++versionCounter;
  if (watchedBelow_ > 0) TellWatchers();
}

void Transform::TellWatchers() {
  // A watcher only takes note here; it changes no transform.
  for (TransformWatcher* watcher : watchers_) watcher->TransformChanged();
  for (Transform* child : children_)
    if (child->watchedBelow_ > 0) child->TellWatchers();
}

void Transform::CountWatchersBelow(long long n) {
  for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += n;
}

void Transform::Watch(TransformWatcher* watcher) {
  watchers_.push_back(watcher);
  CountWatchersBelow(1);
}

void Transform::Unwatch(TransformWatcher* watcher) {
  const auto it = std::find(watchers_.begin(), watchers_.end(), watcher);
  // An unknown watcher must leave the counts as they are.
  if (it == watchers_.end()) return;
  watchers_.erase(it);
  CountWatchersBelow(-1);
}

unsigned long long Transform::version() const {
  unsigned long long v = localVersion_;
  // With stamp 5 here and 9 on the parent the result is 9.
  for (const Transform* t = parent_; t; t = t->parent_) v = std::max(v, t->localVersion_);
  return v;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  SetLocalPosition(parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(world) : world);
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // Parenting to itself or to a descendant would close a loop, and the walks up parent_ would not
  // end.
  if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(this))) return;
  // Read before the link changes, since these are computed through parent_.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  if (parent_) {
    parent_->CountWatchersBelow(-watchedBelow_);
    std::erase(parent_->children_, this);
  }
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
    parent_->CountWatchersBelow(watchedBelow_);
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // World scale 6 under a parent scale of 2 gives local 3; a zero parent scale keeps the world
    // value instead of dividing.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  // Covers the scale written directly above, and a move without worldPositionStays, where no
  // setter has run.
  Touch();
  gameObject_->RefreshHierarchy();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::Find(const std::string& childName) const {
  for (Transform* child : children_)
    if (child->gameObject()->name == childName) return child;
  return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

}  // namespace engine
