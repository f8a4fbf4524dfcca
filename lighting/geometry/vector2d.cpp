/*
 * Implements the polar helpers of the double-precision point. Angles are in radians, measured from
 * the positive x axis towards positive y.
 */
#include "lighting/geometry/vector2d.h"

#include <cmath>

void Vector2D::Push(double rot, double distance) {
  x += std::cos(rot) * distance;
  y += std::sin(rot) * distance;
}

void Vector2D::Push(double rot, double distance, engine::Vector2 scale) {
  // The scale applies per axis after the direction is resolved, so an uneven scale also bends the
  // direction.
  x += std::cos(rot) * distance * scale.x;
  y += std::sin(rot) * distance * scale.y;
}

void Vector2D::RotToVecItself(double rotation) { Set(std::cos(rotation), std::sin(rotation)); }

Vector2D Vector2D::RotToVec(double rotation) { return {std::cos(rotation), std::sin(rotation)}; }

double Vector2D::VecToRot(const Vector2D& vec) { return std::atan2(vec.y, vec.x); }

double Vector2D::Distance(const Vector2D& a, const Vector2D& b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// For a (0,1) and b (0,0) this gives pi/2.
double Vector2D::Atan2(const Vector2D& a, const Vector2D& b) { return std::atan2(a.y - b.y, a.x - b.x); }

float Vector2D::Atan2(engine::Vector2 a, engine::Vector2 b) { return std::atan2(a.y - b.y, a.x - b.x); }
