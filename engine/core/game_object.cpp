/*
 * Creates, activates, finds and tears down game objects. The world owns the objects, and an object
 * owns its components. Activity depends on the whole parent chain, so a switch is passed down the
 * subtree to bring components in line. Hooks run along the way may delete things, so those loops
 * walk copied Ref handles and test them, not the live lists. Destruction takes children, then
 * components, then the object itself.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string n) : Object(std::move(n)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
  std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
  GameObject* raw = go.get();
  World::Add(std::move(go));
  return raw;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

bool GameObject::keptAcrossLoads() const {
  // One flagged ancestor is enough here, whereas activeInHierarchy needs the whole chain to be
  // active.
  for (const Transform* t = &transform_; t; t = t->parent())
    if (t->gameObject()->dontDestroyOnLoad_) return true;
  return false;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  // Below an inactive ancestor this wakes nothing, since activeInHierarchy stays false for the
  // subtree.
  RefreshHierarchy();
}

void GameObject::RefreshHierarchy() {
  // Handles: a hook may destroy objects of this subtree.
  Ref<GameObject> self(this);
  std::vector<Ref<Component>> comps;
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& c : comps)
    if (c) c->RefreshLive();
  // If a hook deleted this object, transform_ is gone too and must not be read.
  if (!self) return;
  std::vector<Ref<GameObject>> kids;
  for (Transform* child : transform_.children()) kids.emplace_back(child->gameObject());
  for (auto& k : kids)
    if (k) k->RefreshHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  // Comes last: RefreshLive does nothing without an owner, and if Awake destroys the component,
  // RemoveComponent must find it in the list. The pointer may be dead afterwards.
  c->RefreshLive();
}

void GameObject::RemoveComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(), [component](auto& p) { return p.get() == component; });
  if (it == components_.end()) return;
  // Taken out of the list before it dies, so its destructor runs when components_ is whole again.
  std::unique_ptr<Component> dying = std::move(*it);
  components_.erase(it);
}

void GameObject::OnDestroyRequested(bool immediate) {
  if (destroying_) return;
  if (!immediate) {
    World::MarkForDestroy(this);
    return;
  }
  // Set before any hook runs, so a repeated request returns early and RefreshLive brings no
  // component back in.
  destroying_ = true;
  Ref<GameObject> self(this);
  // Children first, then this object's components, last added first.
  std::vector<Ref<GameObject>> kids;
  for (Transform* child : transform_.children()) kids.emplace_back(child->gameObject());
  for (auto& k : kids) Object::DestroyImmediate(k.get());
  std::vector<Ref<Component>> comps;
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto it = comps.rbegin(); it != comps.rend(); ++it) Object::DestroyImmediate(it->get());
  if (!self) return;
  ReleaseIdentity();
  World::Remove(this);  // deletes this
}

GameObject* GameObject::Find(const std::string& name) {
  // With duplicate names the first match in the world's order wins.
  for (GameObject* go : World::Objects())
    if (go->name == name && go->activeInHierarchy() && !go->destroying_) return go;
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  for (GameObject* go : World::Objects())
    if (go->tag == tag && go->activeInHierarchy() && !go->destroying_) return go;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : World::Objects())
    if (go->tag == tag && go->activeInHierarchy() && !go->destroying_) out.push_back(go);
  return out;
}

void Object::DontDestroyOnLoad(Object* obj) {
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  // Flagging the root keeps the whole tree, siblings included, because keptAcrossLoads searches
  // upwards.
  if (go) go->transform()->root()->gameObject()->dontDestroyOnLoad_ = true;
}

}  // namespace engine
