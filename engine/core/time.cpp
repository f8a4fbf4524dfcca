#include "engine/core/time.h"

#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/debug.h"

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

constexpr float kMaxTimeScale = 100;
constexpr float kMinFixedDeltaTime = 0.0001f;
constexpr float kDefaultFixedDeltaTime = 0.02f;
// Past this many fixed steps a frame drops the time it still owes: the game slows down
// instead of stalling on one long frame or an absurd time scale.
constexpr int kMaxFixedStepsPerFrame = 100;

// Puts out-of-range time settings right, with one warning line, so that a frame never
// stalls and scaled time never turns NaN.
void CheckSettings() {
  auto fix = [](float& field, float value, const char* name) {
    Debug::LogWarning(std::string("Time.") + name + " " + std::to_string(field) + " is out of range; using " +
                      std::to_string(value));
    field = value;
  };
  if (!(Time::timeScale >= 0)) fix(Time::timeScale, 0, "timeScale");
  else if (Time::timeScale > kMaxTimeScale) fix(Time::timeScale, kMaxTimeScale, "timeScale");
  if (!std::isfinite(Time::fixedDeltaTime)) fix(Time::fixedDeltaTime, kDefaultFixedDeltaTime, "fixedDeltaTime");
  else if (Time::fixedDeltaTime < kMinFixedDeltaTime) fix(Time::fixedDeltaTime, kMinFixedDeltaTime, "fixedDeltaTime");
}

double Now() {
  if (fixedFrame > 0) return manualNow;
  return clock ? clock() : SystemSeconds();
}
}  // namespace

float Time::realtimeSinceStartup() { return static_cast<float>(Now()); }
double Time::realtimeSinceStartupAsDouble() { return Now(); }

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
  CheckSettings();
  unscaledDeltaTime = static_cast<float>(dt);
  unscaledTime += unscaledDeltaTime;
  float scaledDt = static_cast<float>(std::min(dt, static_cast<double>(maximumDeltaTime))) * timeScale;
  deltaTime = scaledDt;
  time += scaledDt;
  fixedOwed += scaledDt;
  int steps = 0;
  // A tiny tolerance keeps a 0.02 s frame from owing its step a frame late through rounding.
  while (fixedOwed + 1e-6 >= fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    fixedOwed -= fixedDeltaTime;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame || fixedOwed < 0) fixedOwed = 0;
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
