/*
 * Draws all values from one shared generator, so after InitState the same sequence of calls
 * repeats the same results within a build.
 */
#include "engine/core/random.h"

#include <random>

namespace engine {

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator(std::random_device{}());
  return generator;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the - 1: Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Generator());
}

float Random::value() {
  // 24 bits of the draw give every float step in [0, 1], 1 included.
  constexpr std::uint32_t steps = 1u << 24;
  // The + 1 lets the remainder reach 16777216 itself, which divides to exactly 1.
  std::uint32_t bits = Generator()() % (steps + 1);
  return static_cast<float>(bits) / static_cast<float>(steps);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
