#pragma once

// A stopwatch on real time (time since start-up, which the time scale does not touch: it keeps
// running while the game is paused).
class TimerHelper {
 public:
  // Real time, in seconds, when the stopwatch was started or last reset.
  double time;

  // Starts now.
  TimerHelper();
  static TimerHelper Create() { return TimerHelper(); }

  // Starts again now.
  void Reset();
  // Time since the start, in milliseconds.
  float GetMillisecs() const;
  // Time since the start, in seconds.
  float Get() const;
};
