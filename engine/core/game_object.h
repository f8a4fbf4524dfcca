#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

// A scene object: a name, tag, layer, activity, a transform and components.
// Game objects are owned by the world; create them with GameObject::Create.
class GameObject : public Object {
 public:
  static GameObject* Create(std::string name = "GameObject");
  ~GameObject() override;

  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);
  bool CompareTag(const std::string& t) const { return tag == t; }
  bool keptAcrossLoads() const;

  // Adds a component; it wakes at once on an active object.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Ref<Component> alive(raw);
    Attach(std::move(owned));
    return alive ? raw : nullptr;  // none when its Awake or OnEnable destroyed it
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  // The first component of type T that takes part in the frame (see Component::isLive).
  template <class T>
  T* GetLiveComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_ && c->isLive()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
  }
  // This object first, then its children depth first; inactive objects only if asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Look-ups over the active objects of the world.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 protected:
  void OnDestroyRequested(bool immediate) override;

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  friend class Object;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  void RemoveComponent(Component* component);
  // Brings every component of this subtree in or out of the frame.
  void RefreshHierarchy();

  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool dontDestroyOnLoad_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

// Every component of type T on an active object, in creation order.
template <class T>
std::vector<T*> FindObjectsOfType();
template <class T>
T* FindObjectOfType();

}  // namespace engine

#include "engine/core/world.h"

namespace engine {
template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  for (GameObject* go : World::Objects())
    if (go->activeInHierarchy())
      for (T* c : go->GetComponents<T>()) out.push_back(c);
  return out;
}
template <class T>
T* FindObjectOfType() {
  for (GameObject* go : World::Objects())
    if (go->activeInHierarchy())
      if (T* c = go->GetComponent<T>()) return c;
  return nullptr;
}
}  // namespace engine
