/*
 * Builds edges with shared point handles as ends, from two positions or along a point list.
 */
#include "lighting/geometry/pair2d.h"

Pair2D::Pair2D(engine::Vector2 a, engine::Vector2 b)
    : A(std::make_shared<Vector2D>(a)), B(std::make_shared<Vector2D>(b)) {}

Pair2D Pair2D::Zero() { return {NewPoint(0, 0), NewPoint(0, 0)}; }

std::vector<Pair2D> Pair2D::GetList(const Vector2DList& list, bool connect) {
  std::vector<Pair2D> result;
  if (list.empty()) return result;
  result.reserve(list.size());
  // A single point with connect gives one zero-length edge from the point to itself.
  if (connect) result.emplace_back(list.back(), list.front());
  for (size_t i = 1; i < list.size(); ++i) result.emplace_back(list[i - 1], list[i]);
  return result;
}
