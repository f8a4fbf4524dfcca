#pragma once
#include <functional>

namespace engine {

// Frame time. Scaled time follows `timeScale`; unscaled and real time do not.
class Time {
 public:
  static inline float deltaTime = 0;           // scaled; fixedDeltaTime inside a fixed step
  static inline float unscaledDeltaTime = 0;
  static inline float time = 0;                // scaled time since start
  static inline float unscaledTime = 0;
  static inline float fixedDeltaTime = 0.02f;   // at least 0.0001
  static inline float fixedTime = 0;
  static inline float timeScale = 1;           // 0 to 100; a value outside is put right with a warning
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // caps the fixed steps owed by one long frame
  static inline int frameCount = 0;
  static inline bool inFixedTimeStep = false;

  // Seconds since start-up from the clock (a fixed-step clock in headless runs).
  static float realtimeSinceStartup();
  // The same in double precision, for stopwatches that must stay exact over a long run.
  static double realtimeSinceStartupAsDouble();

  // Real time comes from the system clock by default; a fixed frame time makes every frame
  // last exactly `seconds`, real time included, so runs are reproducible.
  static void UseSystemClock();
  static void UseFixedFrameTime(double seconds);
  static void SetClock(std::function<double()> secondsSinceStart);

  // Called by the frame loop: advances frame time; returns how many fixed steps are owed.
  static int BeginFrame();
  static void BeginFixedStep();
  static void EndFixedStep();
  // Back to the state at start-up (tests).
  static void Reset();
};

}  // namespace engine
