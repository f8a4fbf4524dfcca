#pragma once
#include <memory>
#include <vector>

#include "engine/core/vector.h"

// A double-precision point of the lighting kernel. Lists hold points through shared
// handles so that every edge made from a list refers to (and keeps alive) the very
// point objects of that list: rewriting a point in place moves all of its edges.
class Vector2D {
 public:
  double x = 0, y = 0;

  Vector2D() = default;
  Vector2D(double px, double py) : x(px), y(py) {}
  explicit Vector2D(engine::Vector2 v) : x(v.x), y(v.y) {}

  static Vector2D Zero() { return {}; }
  Vector2D Copy() const { return *this; }

  void Set(double px, double py) { x = px; y = py; }
  void Set(const Vector2D& point) { Set(point.x, point.y); }
  void Inc(double px, double py) { x += px; y += py; }
  void Dec(double px, double py) { x -= px; y -= py; }
  void Inc(const Vector2D& point) { Inc(point.x, point.y); }
  void Dec(const Vector2D& point) { Dec(point.x, point.y); }

  // Moves the point by distance along rot (radians).
  void Push(double rot, double distance);
  void Push(double rot, double distance, engine::Vector2 scale);

  void RotToVecItself(double rotation);
  static Vector2D RotToVec(double rotation);
  static double VecToRot(const Vector2D& vec);

  static double Distance(const Vector2D& a, const Vector2D& b);
  // Direction from b towards a: callers pass the far point first.
  static double Atan2(const Vector2D& a, const Vector2D& b);
  static float Atan2(engine::Vector2 a, engine::Vector2 b);

  engine::Vector2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
  engine::Vector3 ToVector3() const { return {static_cast<float>(x), static_cast<float>(y), 0.0f}; }

  Vector2D operator+(const Vector2D& o) const { return {x + o.x, y + o.y}; }
  Vector2D operator-(const Vector2D& o) const { return {x - o.x, y - o.y}; }
  Vector2D operator*(float s) const { return {x * s, y * s}; }
  Vector2D operator/(float s) const { return {x / s, y / s}; }
  Vector2D operator+(float s) const { return {x + s, y + s}; }
  Vector2D operator-(float s) const { return {x - s, y - s}; }
  bool operator==(const Vector2D&) const = default;
};

using Vector2DPtr = std::shared_ptr<Vector2D>;
using Vector2DList = std::vector<Vector2DPtr>;

inline Vector2DPtr NewPoint(double x, double y) { return std::make_shared<Vector2D>(x, y); }
inline Vector2DPtr NewPoint(const Vector2D& p) { return std::make_shared<Vector2D>(p); }
