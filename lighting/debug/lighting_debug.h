#pragma once
#include <chrono>
#include <cstdint>

// Process-wide counters of the lighting passes. A pass adds to the plain integers below
// (`++LightingDebug::shadowGenerations`); at the start of every frame EndFrame moves the
// counts of the frame just ended into `lastFrame` and adds them to `total`, so the overlay
// shows whole frames. Nothing here allocates.
class LightingDebug {
 public:
  LightingDebug() = delete;

  // This frame's counts so far.
  static inline int NewRenderTextures = 0;
  // Main-buffer passes run (light maps drawn or kept), light maps drawn, light maps kept as
  // they were because nothing they draw changed.
  static inline int LightMainBufferUpdates = 0;
  static inline int LightMapRedraws = 0;
  static inline int LightMapsKept = 0;
  // Light maps drawn only where their passes changed (counted in LightMapRedraws too).
  static inline int LightMapPartRedraws = 0;
  // Screen lights drawn: a kept light map filtered once at the screen's size (see
  // LightingMainBuffer2D::screenLight), which the composite then lays pixel by pixel.
  static inline int ScreenLightRedraws = 0;
  static inline int LightMainCameraUpdates = 0;
  static inline int LightBufferUpdates = 0;
  static inline int totalLightUpdates = 0;
  static inline int culled = 0;
  static inline int shadowGenerations = 0;
  static inline int maskGenerations = 0;
  static inline int ConvexHullGenerations = 0;
  static inline int SpriteRenderersDrawn = 0;
  static inline int ShadowColliderTotalGenerationsLocal_collider = 0;
  static inline int ShadowColliderTotalGenerationsLocal_shape = 0;
  static inline int ShadowColliderTotalGenerationsWorld_collider = 0;
  static inline int ShadowColliderTotalGenerationsWorld_shape = 0;
  static inline int ShadowColliderTotalGenerationsWorld_collider_re = 0;
  static inline int ShadowColliderTotalGenerationsWorld_shape_re = 0;
  static inline int ShadowColliderTotalGenerationsWorld_collider_pair = 0;
  // Seconds spent generating atlas sprites this frame.
  static inline float atlasTimer = 0;
  // Seconds of lighting CPU work this frame (see Timer).
  static inline double cpuTime = 0;

  struct Counter {
    const char* name;
    int* value;
  };
  static constexpr Counter counters[] = {
      {"NewRenderTextures", &NewRenderTextures},
      {"LightMainBufferUpdates", &LightMainBufferUpdates},
      {"LightMainCameraUpdates", &LightMainCameraUpdates},
      {"LightBufferUpdates", &LightBufferUpdates},
      {"totalLightUpdates", &totalLightUpdates},
      {"culled", &culled},
      {"shadowGenerations", &shadowGenerations},
      {"maskGenerations", &maskGenerations},
      {"ConvexHullGenerations", &ConvexHullGenerations},
      {"SpriteRenderersDrawn", &SpriteRenderersDrawn},
      {"ShadowColliderTotalGenerationsLocal_collider", &ShadowColliderTotalGenerationsLocal_collider},
      {"ShadowColliderTotalGenerationsLocal_shape", &ShadowColliderTotalGenerationsLocal_shape},
      {"ShadowColliderTotalGenerationsWorld_collider", &ShadowColliderTotalGenerationsWorld_collider},
      {"ShadowColliderTotalGenerationsWorld_shape", &ShadowColliderTotalGenerationsWorld_shape},
      {"ShadowColliderTotalGenerationsWorld_collider_re", &ShadowColliderTotalGenerationsWorld_collider_re},
      {"ShadowColliderTotalGenerationsWorld_shape_re", &ShadowColliderTotalGenerationsWorld_shape_re},
      {"ShadowColliderTotalGenerationsWorld_collider_pair", &ShadowColliderTotalGenerationsWorld_collider_pair},
      {"LightMapRedraws", &LightMapRedraws},
      {"LightMapsKept", &LightMapsKept},
      {"LightMapPartRedraws", &LightMapPartRedraws},
      {"ScreenLightRedraws", &ScreenLightRedraws},
  };
  static constexpr int counterCount = sizeof(counters) / sizeof(counters[0]);

  // Counts of the last whole frame and since the program started (or Reset), by counters[] index.
  struct Snapshot {
    std::int64_t counts[counterCount] = {};
    double atlasTimer = 0;
    double cpuTime = 0;
  };
  static Snapshot lastFrame;
  static Snapshot total;
  static inline std::int64_t frames = 0;

  // Closes the current frame's counts (see above). Install runs it at the start of every frame.
  static void EndFrame();
  // Hooks EndFrame into the start of the engine's frame, once per run.
  static void Install();
  // Every count to zero.
  static void Reset();

  // Adds the time from its creation to its end to cpuTime. Time one pass in one place only:
  // a timer inside a timed scope counts its time twice.
  class Timer {
   public:
    Timer() : start_(std::chrono::steady_clock::now()) {}
    ~Timer() { cpuTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

   private:
    std::chrono::steady_clock::time_point start_;
  };
};
