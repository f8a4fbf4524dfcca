/*
 * Suspends component routines and decides when they may go on. A co_await passes through the
 * await_transform overload for its wait type, which notes the kind of wait in the promise, with a
 * deadline or frame where needed. Ready compares that note with the clock and the phase, and
 * Resume then runs the routine to its next wait. The wrapper is the sole owner of the coroutine
 * frame.
 */
#include "engine/core/coroutine.h"

#include <exception>

#include "engine/core/debug.h"
#include "engine/core/time.h"

namespace engine {

void Coroutine::promise_type::unhandled_exception() {
  // A routine that throws ends; the frame goes on.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Debug::LogError(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Debug::LogError("routine ended by an exception");
  }
  wait = WaitKind::Done;
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForNextFrame) {
  wait = WaitKind::NextFrame;
  frame = Time::frameCount;
  return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForFixedUpdate) {
  // No frame is noted: Ready ends this wait in any fixed phase, even one within the same frame.
  wait = WaitKind::FixedStep;
  return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForSeconds w) {
  wait = WaitKind::ScaledSeconds;
  until = Time::time + w.seconds;
  frame = Time::frameCount;
  return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = WaitKind::RealSeconds;
  until = Time::realtimeSinceStartup() + w.seconds;
  frame = Time::frameCount;
  return {};
}

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
  // On self-assignment the code below would destroy the frame and keep a dangling handle.
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Coroutine::~Coroutine() {
  // final_suspend always suspends, so a finished routine does not free its own frame; this does.
  if (handle_) handle_.destroy();
}

bool Coroutine::Ready(bool fixedPhase) const {
  if (done()) return false;
  const promise_type& p = handle_.promise();
  // A wait begun in this frame (by a routine started in Start, Update or a fixed step) ends
  // in a later frame at the earliest.
  bool laterFrame = !fixedPhase && Time::frameCount > p.frame;
  switch (p.wait) {
    case WaitKind::FixedStep: return fixedPhase;
    case WaitKind::NextFrame: return laterFrame;
    case WaitKind::ScaledSeconds: return laterFrame && Time::time >= p.until;
    case WaitKind::RealSeconds: return laterFrame && Time::realtimeSinceStartup() >= p.until;
    case WaitKind::Done: return false;
  }
  return false;
}

void Coroutine::Resume() {
  if (!done()) handle_.resume();
}

}  // namespace engine
