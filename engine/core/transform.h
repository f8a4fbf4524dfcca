#pragma once
#include <string>
#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {

class GameObject;

// Told when a watched transform, or one above it, changes (see Transform::Watch).
class TransformWatcher {
 public:
  virtual void TransformChanged() = 0;

 protected:
  ~TransformWatcher() = default;
};

// Position, rotation and scale of a game object, relative to its parent.
class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  // Other transforms refer to this one by address through parent_ and children_, so a copy would
  // carry links that no parent or child points back to.
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject* gameObject() const { return gameObject_; }

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; Touch(); }
  void SetLocalRotation(Quaternion q) { localRotation_ = q; Touch(); }
  void SetLocalScale(Vector3 s) { localScale_ = s; Touch(); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  Vector3 lossyScale() const;

  Matrix4x4 localToWorldMatrix() const;
  // Builds and inverts the matrix again on each call; for many points, fetch it once and reuse it
  // while the transform stays unchanged.
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().MultiplyPoint3x4(world); }
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }

  Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
  Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the object keeps its world place.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // The index is not checked: it has to be from 0 to childCount() - 1.
  Transform* GetChild(int i) const { return children_[i]; }
  // A reference to the member itself, so a loop that changes this list while walking it needs a
  // copy.
  const std::vector<Transform*>& children() const { return children_; }
  Transform* root();
  Transform* Find(const std::string& childName) const;
  bool IsChildOf(const Transform* ancestor) const;

  // Increases whenever this transform or one above it changes; change detection compares it.
  unsigned long long version() const;

  // Tells watcher, from now on, of every change of this transform or of one above it, as it
  // happens (a change that makes version() grow). A watcher stops watching before it goes.
  void Watch(TransformWatcher* watcher);
  void Unwatch(TransformWatcher* watcher);

 private:
  void Touch();
  void TellWatchers();
  // Adds n to the count of watchers below of this transform and of those above it.
  void CountWatchersBelow(long long n);
  GameObject* gameObject_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  unsigned long long localVersion_ = 0;
  std::vector<TransformWatcher*> watchers_;
  long long watchedBelow_ = 0;  // watchers of this transform and of all below it
};

}  // namespace engine
