#include "engine/core/time.h"

#include <chrono>
#include <utility>

namespace engine {

namespace {
std::function<double()> clock;
double fixedFrame = 0;     // > 0: every frame lasts this long
double manualNow = 0;      // the fixed-frame clock
double lastFrameStart = -1;
double fixedOwed = 0;
float savedDelta = 0;

double SystemSeconds() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}

double Now() {
  if (fixedFrame > 0) return manualNow;
  return clock ? clock() : SystemSeconds();
}
}  // namespace

float Time::realtimeSinceStartup() { return static_cast<float>(Now()); }

void Time::UseSystemClock() {
  fixedFrame = 0;
  clock = nullptr;
}

void Time::UseFixedFrameTime(double seconds) { fixedFrame = seconds > 0 ? seconds : 0; }

void Time::SetClock(std::function<double()> secondsSinceStart) {
  fixedFrame = 0;
  clock = std::move(secondsSinceStart);
}

int Time::BeginFrame() {
  if (fixedFrame > 0 && frameCount > 0) manualNow += fixedFrame;
  double now = Now();
  double dt = lastFrameStart < 0 ? (fixedFrame > 0 ? fixedFrame : 0.0) : now - lastFrameStart;
  lastFrameStart = now;
  if (dt < 0) dt = 0;
  ++frameCount;
  unscaledDeltaTime = static_cast<float>(dt);
  unscaledTime += unscaledDeltaTime;
  float scaledDt = static_cast<float>(std::min(dt, static_cast<double>(maximumDeltaTime))) * timeScale;
  deltaTime = scaledDt;
  time += scaledDt;
  if (fixedDeltaTime <= 0) return 0;
  fixedOwed += scaledDt;
  int steps = 0;
  // A tiny tolerance keeps a 0.02 s frame from owing its step a frame late through rounding.
  while (fixedOwed + 1e-6 >= fixedDeltaTime) {
    fixedOwed -= fixedDeltaTime;
    ++steps;
  }
  if (fixedOwed < 0) fixedOwed = 0;
  return steps;
}

void Time::BeginFixedStep() {
  savedDelta = deltaTime;
  inFixedTimeStep = true;
  deltaTime = fixedDeltaTime;
  fixedTime += fixedDeltaTime;
}

void Time::EndFixedStep() {
  inFixedTimeStep = false;
  deltaTime = savedDelta;
}

void Time::Reset() {
  deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0;
  fixedDeltaTime = 0.02f;
  timeScale = 1;
  frameCount = 0;
  inFixedTimeStep = false;
  manualNow = 0;
  lastFrameStart = -1;
  fixedOwed = 0;
}

}  // namespace engine
