#pragma once
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;

// Owns every game object and drives the component hooks of one frame.
class World {
 public:
  // Every game object that exists, in creation order.
  static const std::vector<GameObject*>& Objects();

  // Frame phases, in the order the frame loop calls them.
  static void CallPendingStarts();
  static void FixedUpdate();
  static void ResumeRoutines(bool fixedPhase);  // routines whose wait is over in this phase
  static void ApplicationFocus(bool hasFocus);  // OnApplicationFocus of every started component
  static void Update();                         // Update hooks, then routines of the frame
  static void LateUpdate();
  static void OnRenderObject();
  static void EndOfFrame();           // destroys what was marked

  // Calls fn on every live component in enabling order; members may come and go meanwhile.
  template <class Fn>
  static void ForEachLive(Fn&& fn) {
    BeginWalk();
    auto& live = LiveList();
    for (std::size_t i = 0, n = live.size(); i < n; ++i)
      if (Component* c = live[i]) fn(c);
    EndWalk();
  }

  // Calls a hook on the live components of one object, in order; the hook may add or remove
  // components or destroy the object itself.
  static void CallOnObject(GameObject* go, void (Component::*hook)());
  // OnBecameVisible or OnBecameInvisible on one object: its live components, and its switched-
  // off ones that ask for visibility while off (Component::ReceivesVisibilityWhileOff).
  static void CallVisibilityOnObject(GameObject* go, bool visible);

  // Destroys every object (tests, and shutting down).
  static void Clear();
  // Destroys every object not kept across loads (scene loads).
  static void ClearScene();

 private:
  friend class GameObject;
  friend class Component;
  static void Add(std::unique_ptr<GameObject> go);
  static void Remove(GameObject* go);
  static void MarkForDestroy(GameObject* go);
  static void MarkForDestroy(Component* c);
  static void AddLive(Component* c);
  static void RemoveLive(Component* c);
  static void UnlistHooks(Component* c);
  static void Rest(Component* c);
  static void Wake(Component* c);
  static void AddPendingStart(Component* c);
  static std::vector<Component*>& LiveList();
  static void BeginWalk();
  static void EndWalk();
  template <class Call>
  static void WalkHook(int list, Call call);
  static unsigned char HookBit(int list);
};

}  // namespace engine
