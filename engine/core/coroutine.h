#pragma once
#include <coroutine>
#include <utility>

namespace engine {

// What a routine waits for before it is resumed.
enum class WaitKind { NextFrame, FixedStep, ScaledSeconds, RealSeconds, Done };

struct WaitForNextFrame {};
struct WaitForFixedUpdate {};
struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};

// A routine of a component: a C++20 coroutine that suspends on one of the waits above.
//   Coroutine Blink() { while (true) { Toggle(); co_await WaitForSeconds{0.5f}; } }
class Coroutine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::NextFrame;
    float until = 0;  // scaled or real time at which a timed wait ends
    int frame = 0;    // the frame (Time::frameCount) in which the routine last waited

    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    std::suspend_always await_transform(WaitForNextFrame);
    std::suspend_always await_transform(WaitForFixedUpdate);
    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
  };

  Coroutine() = default;
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept;
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine();

  bool done() const { return !handle_ || handle_.done(); }
  // True when the routine's wait is over in the given phase.
  bool Ready(bool fixedPhase) const;
  // Runs the routine up to its next wait.
  void Resume();

 private:
  explicit Coroutine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
