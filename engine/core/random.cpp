#include "engine/core/random.h"

#include <cstdint>
#include <random>

namespace engine {

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator(std::random_device{}());
  return generator;
}

// A draw in [0, count): the 32-bit draw scaled by a 64-bit product, redrawn in the rare case
// that would favour some values (Lemire's method). Written out, not left to the standard
// library's distribution, so a seed plays the same with every library (the browser build's
// too); it is the very sequence GCC's std::uniform_int_distribution gives for mt19937.
std::uint32_t Below(std::uint32_t count) {
  std::uint64_t product = std::uint64_t{Generator()()} * count;
  std::uint32_t low = static_cast<std::uint32_t>(product);
  if (low < count) {
    const std::uint32_t threshold = (0u - count) % count;
    while (low < threshold) {
      product = std::uint64_t{Generator()()} * count;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint32_t span = static_cast<std::uint32_t>(maxExclusive) - static_cast<std::uint32_t>(minInclusive);
  return static_cast<int>(static_cast<std::uint32_t>(minInclusive) + Below(span));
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
