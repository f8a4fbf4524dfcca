#pragma once
#include <functional>
#include <vector>

#include "engine/ui/selectable.h"

namespace engine {

// The handlers bound to a control's event, called in the order they were added.
class UIEvent {
 public:
  using Listener = std::function<void()>;
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  // A listener may change the listeners or destroy the control; the call runs on a copy.
  void Invoke() const;

 private:
  std::vector<Listener> listeners_;
};

// A control that runs its click handlers when clicked with the mouse, tapped, or submitted
// (Return, pad button 0) while selected; only while interactable.
class Button : public Selectable {
 public:
  UIEvent onClick;

  virtual void OnPointerClick();
  virtual void OnSubmit();

 private:
  void Press();
};

}  // namespace engine
