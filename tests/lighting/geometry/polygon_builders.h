/*
 * Builds polygons from literal coordinates and reads point lists back as plain number pairs, which
 * tests can compare by value rather than by pointer.
 */
#pragma once
#include <initializer_list>
#include <utility>
#include <vector>

#include "lighting/geometry/polygon2d.h"

inline Polygon2DPtr MakePolygon(std::initializer_list<std::pair<double, double>> points) {
  auto poly = std::make_shared<Polygon2D>();
  for (auto [x, y] : points) poly->AddPoint(NewPoint(x, y));
  return poly;
}

inline std::vector<std::pair<double, double>> Coordinates(const Vector2DList& points) {
  std::vector<std::pair<double, double>> out;
  for (const auto& p : points) out.emplace_back(p->x, p->y);
  return out;
}

// The square of half-size h centred on (cx, cy), counter-clockwise.
inline Polygon2DPtr Square(double h, double cx = 0, double cy = 0) {
  // Square(1, 2, 0) spans x from 1 to 3 and y from -1 to 1.
  return MakePolygon({{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}});
}
