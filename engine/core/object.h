#pragma once
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every handle to it; cleared when the object is destroyed.
struct Anchor {
  Object* target = nullptr;
};
}  // namespace detail

// Base of everything a handle can refer to: game objects, components and assets.
class Object {
 public:
  Object();
  explicit Object(std::string name);
  Object(const Object& other);             // a copy is a new object with its own identity
  Object& operator=(const Object& other);  // keeps this object's identity
  virtual ~Object();

  std::string name;
  int GetInstanceID() const { return instanceId_; }

  // Destroys a game object or component at the end of the frame.
  static void Destroy(Object* obj);
  // Destroys it now: hooks run and every handle reads as none on return.
  static void DestroyImmediate(Object* obj);
  // Keeps a root game object (or the root above a component) across scene loads.
  static void DontDestroyOnLoad(Object* obj);

 protected:
  // Called by Destroy/DestroyImmediate; the default releases nothing but the identity.
  virtual void OnDestroyRequested(bool immediate);
  // Makes every handle to this object read as none.
  void ReleaseIdentity();

 private:
  template <class T>
  friend class Ref;
  std::shared_ptr<detail::Anchor> anchor_;
  int instanceId_;
};

// A weak handle: reads as none once its object has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) : anchor_(obj ? static_cast<const Object*>(obj)->anchor_ : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : anchor_(other.anchor_) {
    static_assert(std::is_base_of_v<T, U>, "Ref<U> converts only to a base type");
  }

  T* get() const { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  template <class U>
  bool operator==(const Ref<U>& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace engine
