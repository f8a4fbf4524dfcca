#pragma once
#include <string>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

// Base of app-wide components that keep one instance for the whole run.
// T derives from Singleton<T>; a subclass's Awake calls Singleton<T>::Awake first.
template <class T>
class Singleton : public engine::Behaviour {
 public:
  // The single T: the recorded one, else one found in the loaded scenes, else a new object.
  static T* Instance() {
    if (instance) return instance.get();
    if (T* found = engine::FindObjectOfType<T>()) {
      instance = found;
      return found;
    }
    auto* go = engine::GameObject::Create(TypeName());
    T* created = go->template AddComponent<T>();
    instance = created;
    return created;
  }

  void Awake() override {
    if (!instance) {
      instance = static_cast<T*>(this);
      engine::Object::DontDestroyOnLoad(gameObject());
    } else if (instance.get() != this) {
      engine::Object::Destroy(gameObject());
    }
  }

 protected:
  // Name of the object created on demand, such as "SettingsManager".
  static std::string TypeName() { return T::kTypeName; }

  static inline engine::Ref<T> instance;
};
