/*
 * Closes a frame by copying the counters and both timers into lastFrame, adding them to total and
 * zeroing them, from a hook on the Input phase.
 */
#include "lighting/debug/lighting_debug.h"

#include "engine/core/player_loop.h"

LightingDebug::Snapshot LightingDebug::lastFrame;
LightingDebug::Snapshot LightingDebug::total;

void LightingDebug::EndFrame() {
  for (int i = 0; i < counterCount; ++i) {
    lastFrame.counts[i] = *counters[i].value;
    total.counts[i] += *counters[i].value;
    *counters[i].value = 0;
  }
  lastFrame.atlasTimer = atlasTimer;
  total.atlasTimer += atlasTimer;
  atlasTimer = 0;
  lastFrame.cpuTime = cpuTime;
  total.cpuTime += cpuTime;
  cpuTime = 0;
  ++frames;
}

void LightingDebug::Install() {
  static bool installed = false;
  // A second hook would run EndFrame twice per frame, and the second run would overwrite lastFrame
  // with zeros.
  if (installed) return;
  installed = true;
  engine::PlayerLoop::AddHook(engine::LoopPhase::Input, [] { EndFrame(); });
}

void LightingDebug::Reset() {
  for (const Counter& c : counters) *c.value = 0;
  atlasTimer = 0;
  cpuTime = 0;
  lastFrame = Snapshot();
  total = Snapshot();
  frames = 0;
}
