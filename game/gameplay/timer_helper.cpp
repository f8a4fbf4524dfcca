/*
 * Subtracts a stored start stamp from the real-time clock in double precision and narrows only the
 * difference to float, which preserves small intervals late in a session.
 */
#include "game/gameplay/timer_helper.h"

#include "engine/core/time.h"

TimerHelper::TimerHelper() : time(engine::Time::realtimeSinceStartupAsDouble()) {}

void TimerHelper::Reset() { time = engine::Time::realtimeSinceStartupAsDouble(); }

float TimerHelper::GetMillisecs() const {
  return static_cast<float>((engine::Time::realtimeSinceStartupAsDouble() - time) * 1000.0);
}

float TimerHelper::Get() const { return static_cast<float>(engine::Time::realtimeSinceStartupAsDouble() - time); }
