#pragma once
#include <cstdint>

namespace engine {

// The one seedable generator of the process (`--seed N`).
class Random {
 public:
  static void InitState(std::uint32_t seed);
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [min, max], both ends possible.
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float value();
};

}  // namespace engine
