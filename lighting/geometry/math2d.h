#pragma once
#include <optional>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "lighting/geometry/pair2d.h"
#include "lighting/geometry/polygon2d.h"

// Static tests and constructions of the lighting kernel.
class Math2D {
 public:
  // Scratch edge of the containment walk; the walk is therefore not re-entrant.
  static Pair2D pointInPoly_Pair2D;

  // (pitch, yaw, roll) in radians, single precision.
  static engine::Vector3 GetPitchYawRollRad(const engine::Quaternion& rotation);
  static engine::Vector3 GetPitchYawRollDeg(const engine::Quaternion& rotation);

  // Quadrant-winding containment test of the outline; fewer than 3 points contain nothing.
  static bool PointInPoly(const Vector2D& point, const Polygon2D& poly);

  // Segment intersection point; none for (near) parallel or non-touching segments.
  static std::optional<Vector2D> GetPointLineIntersectLine(const Pair2D& lineA, const Pair2D& lineB);
  static std::optional<Vector2D> GetPointLineIntersectLine(const Vector2D& a1, const Vector2D& a2,
                                                           const Vector2D& b1, const Vector2D& b2);
  static bool LineIntersectLine(const Pair2D& lineA, const Pair2D& lineB);
  // Whether a segment crosses any edge of the closed outline.
  static bool LineIntersectPoly(const Vector2D& a, const Vector2D& b, const Polygon2D& poly);
  // Whether the closed outlines cross.
  static bool PolyIntersectPoly(const Polygon2D& a, const Polygon2D& b);
  // Whether b's outline lies inside a's.
  static bool PolyInPoly(const Polygon2D& a, const Polygon2D& b);

  // Gift wrapping over the given point objects, with random candidates drawn from the
  // engine's generator. Consumes the list; the hull runs counter-clockwise. Empty when
  // there are fewer than 3 points.
  static Vector2DList GetConvexHull(Vector2DList& points);
};
