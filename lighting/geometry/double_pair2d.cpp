/*
 * Slides a window of three neighbouring points along a list, sharing the point handles.
 */
#include "lighting/geometry/double_pair2d.h"

std::vector<DoublePair2D> DoublePair2D::GetList(const Vector2DList& list, bool connect) {
  std::vector<DoublePair2D> result;
  const size_t n = list.size();
  if (n == 0) return result;
  result.reserve(n);
  if (connect) {
    // Adding n first keeps the unsigned index from wrapping below zero at i = 0.
    for (size_t i = 0; i < n; ++i) result.emplace_back(list[(i + n - 1) % n], list[i], list[(i + 1) % n]);
  } else {
    for (size_t i = 1; i + 1 < n; ++i) result.emplace_back(list[i - 1], list[i], list[i + 1]);
  }
  return result;
}
