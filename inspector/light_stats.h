#pragma once
#include <deque>
#include <vector>

#include "engine/core/object.h"

class LightingSource2D;

// What the inspector shows of each light's work: how often its buffer was redrawn in the last
// second, and how many casters lie within its reach (the rest are culled by its passes).
class LightStats {
 public:
  // Notes the lights whose buffer was redrawn in the frame being drawn (call once per frame
  // while the inspector is open); `now` in seconds of unscaled time.
  void Sample(float now);
  // Redraws of the light's buffer within the last second.
  int RedrawsLastSecond(const LightingSource2D& light) const;

  struct Reach {
    int inReach = 0;
    int culled = 0;
  };
  // The enabled casters within the light's reach (their bounding distance + 1.5 light sizes)
  // and those beyond it.
  static Reach Casters(const LightingSource2D& light);

 private:
  struct Entry {
    engine::Ref<LightingSource2D> light;
    std::deque<float> redraws;  // times, oldest first
  };
  std::vector<Entry> entries_;
};
