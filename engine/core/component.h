#pragma once
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// Something attached to a game object. Hooks are called by the frame loop (see World).
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const { return tag() == t; }
  template <class T>
  T* GetComponent() const;

  // Whether this component takes part in the frame: its object is active in the
  // hierarchy and, for a behaviour, it is enabled.
  bool isLive() const { return live_; }
  // Whether it rests out of the frame hooks' walks (see RestFrameHooks).
  bool restingFrameHooks() const { return resting_; }
  // Whether it has routines to resume (only a behaviour can); asked of every live component
  // every frame, so a plain virtual call rather than a cast.
  virtual bool HasCoroutines() const { return false; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame hooks below note, when they run as these do-nothing defaults, that the component
  // has no such hook: the frame loop then leaves it out of that hook's walk.
  virtual void FixedUpdate() { noHooks_ |= kNoFixedUpdate; }
  virtual void Update() { noHooks_ |= kNoUpdate; }
  virtual void LateUpdate() { noHooks_ |= kNoLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnPreCull() {}
  virtual void OnPostRender() {}
  virtual void OnRenderObject() { noHooks_ |= kNoRenderObject; }
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  // Whether OnBecameVisible/OnBecameInvisible also reach this component while it is switched
  // off on an active object (a component that switches itself on when its object is seen).
  virtual bool ReceivesVisibilityWhileOff() const { return false; }
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  // The program lost (false) or got back (true) the player's attention (Application::isFocused).
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}

 protected:
  void OnDestroyRequested(bool immediate) override;
  virtual bool EnabledSelf() const { return true; }
  // Brings the component in or out of the frame after its object or its switch changed.
  void RefreshLive();
  // Leaves the frame hooks' walks (FixedUpdate, Update, LateUpdate, OnRenderObject) until
  // WakeFrameHooks: for a live component whose hooks have nothing to do until something it
  // watches changes. Woken, it is back at its place in enabling order: a walk that has not yet
  // reached that place calls it in turn. Switching off and on again wakes it too.
  void RestFrameHooks();
  void WakeFrameHooks();

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  bool destroying_ = false;
  static constexpr unsigned char kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4, kNoRenderObject = 8;
  unsigned char noHooks_ = 0;  // the frame hooks found to be the defaults above
  unsigned char hookLists_ = 0;  // the frame loop's hook lists this stands in, by the same bits
  bool resting_ = false;  // out of the hook lists until woken
  unsigned long long liveOrder_ = 0;  // its place in enabling order since it last came alive
};

// A component that can be switched on and off, and that can run routines.
class Behaviour : public Component {
 public:
  ~Behaviour() override;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return isLive(); }

  // Starts a routine; it runs at once up to its first wait. Returns its id.
  int StartCoroutine(Coroutine routine);
  void StopCoroutine(int id);
  void StopAllCoroutines();
  // Resumes the routines whose wait is over (called by the frame loop).
  void ResumeCoroutines(bool fixedPhase);
  bool HasCoroutines() const override { return !routines_.empty(); }
  // Whether any behaviour holds routines: when none does, the frame asks none of them.
  static bool AnyHasCoroutines() { return holdingRoutines_ > 0; }

 protected:
  bool EnabledSelf() const override { return enabled_; }

 private:
  struct Routine {
    int id;
    Coroutine coroutine;
    bool stopped;
  };
  bool RunRoutine(std::size_t index, Coroutine running);  // false when the component died
  void Prune();
  bool enabled_ = true;
  std::vector<Routine> routines_;
  int nextRoutineId_ = 1;
  int resuming_ = 0;
  static inline int holdingRoutines_ = 0;  // behaviours whose routines_ is not empty
};

}  // namespace engine
