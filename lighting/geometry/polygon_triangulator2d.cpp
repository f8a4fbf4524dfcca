/*
 * Turns a polygon into mesh arrays by one of two routes. The advanced route normalizes the
 * polygon, shifts its outline and holes sideways by precision, thins out close outline points,
 * then triangulates all rings together and derives texture coordinates. When the shifted outline
 * keeps 2 points or fewer, it falls back to the legacy route, which triangulates the unshifted
 * outline and ignores holes. Both routes filter out unusable points, and Triangulate wraps the
 * resulting arrays in an engine mesh.
 */
#include "lighting/geometry/polygon_triangulator2d.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/render/mesh.h"
#include "lighting/geometry/constrained_delaunay.h"
#include "lighting/geometry/default_triangulator.h"
#include "lighting/geometry/math2d.h"

// In polygon units. PreparePolygon reads it on each call, so a change affects the meshes made
// afterwards.
float PolygonTriangulator2D::precision = 0.001f;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Coordinates beyond this are treated as corrupt: single-precision meshes cannot hold them.
constexpr double kLargestCoordinate = 1e9;

bool IsSane(const Vector2D& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kLargestCoordinate &&
         std::fabs(p.y) <= kLargestCoordinate;
}

// The points fit for a mesh; one warning when any had to be left out.
Vector2DList SanePoints(const Vector2DList& points) {
  // The list shares its point objects with the polygon, so callers must build new points rather
  // than edit these.
  Vector2DList sane;
  sane.reserve(points.size());
  for (const auto& p : points)
    if (IsSane(*p)) sane.push_back(p);
  if (sane.size() != points.size())
    engine::Debug::LogWarning("Diziva2D: polygon points that are not finite or too large are left out of its mesh");
  return sane;
}

std::string Decimal(double value) {
  char buffer[64];
  // to_chars writes no terminating zero, so the string's end comes from result.ptr. The shortest
  // round-trip form of a double fits easily into 64 characters.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The corner b of edges a-b and b-c after both edges moved sideways by precision.
std::optional<Vector2D> ShiftedCorner(const Vector2D& a, const Vector2D& b, const Vector2D& c, double precision) {
  // Both angles point to the left of the walking direction, which is outwards on a clockwise
  // outline; on a counterclockwise one the shift would go inwards. For a (0,0), b (0,1), c (1,1),
  // sideA points to -x and sideC to +y, so with precision 0.001 the corner lands at (-0.001,
  // 1.001).
  const double sideA = Vector2D::Atan2(a, b) - kPi / 2;
  const double sideC = Vector2D::Atan2(c, b) + kPi / 2;
  Vector2D a1 = a, b1 = b, c2 = c, b2 = b;
  a1.Push(sideA, precision);
  b1.Push(sideA, precision);
  b1.Push(Vector2D::Atan2(b, a), 10);  // run past the corner so that the shifted edges cross
  c2.Push(sideC, precision);
  // The second edge is treated the same way from its far end: c2 and b2 shift together, then b2
  // runs 10 units past the corner.
  b2.Push(sideC, precision);
  b2.Push(Vector2D::Atan2(b, c), 10);
  return Math2D::GetPointLineIntersectLine(a1, b1, c2, b2);
}

Polygon2DPtr ShiftedOutline(const Vector2DList& points, double precision) {
  auto result = std::make_shared<Polygon2D>();
  const size_t n = points.size();
  // Modulo wraps the neighbours, so the first corner uses the last point as its predecessor. Fewer
  // than 3 points give an empty outline.
  for (size_t i = 0; i < n && n >= 3; ++i) {
    // A corner whose shifted edges yield no crossing, or one out of range, is left out, so the
    // result can have fewer points than the input.
    const auto corner = ShiftedCorner(*points[(i + n - 1) % n], *points[i], *points[(i + 1) % n], precision);
    if (corner && IsSane(*corner)) result->AddPoint(NewPoint(*corner));
  }
  return result;
}

// Drops the first point of every closing edge shorter than 0.005 while more than 3 remain.
void DropClosePoints(Vector2DList& points) {
  bool dropped = true;
  // The size is checked again after each single removal, so an outline of 4 points can lose one at
  // most.
  while (dropped && points.size() > 3) {
    dropped = false;
    for (size_t i = 0; i < points.size(); ++i) {
      // The point before i; for i = 0 it is the last one, which covers the closing edge.
      const size_t first = (i + points.size() - 1) % points.size();
      if (Vector2D::Distance(*points[first], *points[i]) < 0.005) {
        engine::Debug::LogWarning("Vozur2D: Polygon points are too close");
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(first));
        dropped = true;
        // Erasing shifts the indices, so the scan starts over from the first point.
        break;
      }
    }
  }
}

// x / scale; a zero scale (the mask meshes ask for none) contributes nothing.
float UVTerm(double x, float scale) { return scale != 0 ? static_cast<float>(x / scale) : 0.0f; }

TriangleMesh2D Legacy(const Polygon2D& polygon) {
  TriangleMesh2D mesh;
  std::vector<engine::Vector2> points;
  // Vertices and triangulator input come from the same filtered list, which keeps the triangle
  // indices valid for mesh.vertices. No texture coordinates are made here.
  for (const auto& p : SanePoints(polygon.pointsList)) points.push_back(p->ToVector2());
  for (auto p : points) mesh.vertices.emplace_back(p.x, p.y, 0.0f);
  mesh.triangles = DefaultTriangulator::Triangulate(points);
  return mesh;
}

TriangleMesh2D Advanced(Polygon2D& polygon, engine::Vector2 UVScale, engine::Vector2 UVOffset) {
  // The prepared outline consists of new points, so removing some of them later leaves the
  // caller's polygon alone. The caller does see the normalized winding.
  Polygon2DPtr prepared = PolygonTriangulator2D::PreparePolygon(polygon);
  if (prepared->pointsList.size() <= 2) {
    engine::Debug::LogWarning(
        "mesh is too small for advanced triangulation, using simplified triangulations instead (size: " +
        Decimal(polygon.GetArea()) + ")");
    return Legacy(polygon);
  }
  for (const auto& hole : polygon.holesList) {
    Polygon2DPtr preparedHole = PolygonTriangulator2D::PreparePolygon(*hole);
    // A hole that keeps fewer than 3 corners after the shift is dropped, and the area it covered
    // is filled.
    if (preparedHole->pointsList.size() >= 3) prepared->AddHole(preparedHole);
  }
  DropClosePoints(prepared->pointsList);

  // The outline goes first and the holes follow. The rings are pointers into prepared, so its
  // lists must not change from here on.
  std::vector<const Vector2DList*> rings{&prepared->pointsList};
  for (const auto& hole : prepared->holesList) rings.push_back(&hole->pointsList);
  std::vector<Vector2D> vertices;
  TriangleMesh2D mesh;
  if (!ConstrainedDelaunayTriangulate(rings, vertices, mesh.triangles))
    engine::Debug::LogWarning("Diziva2D: polygon could not be triangulated");
  for (const Vector2D& v : vertices) {
    mesh.vertices.push_back(v.ToVector3());
    // Adding 0.5 puts the polygon's origin at the middle of the texture: with scale 4 and no
    // offset, x = -2 gives 0 and x = 2 gives 1.
    mesh.uv.emplace_back(UVTerm(v.x, UVScale.x) + 0.5f + UVOffset.x, UVTerm(v.y, UVScale.y) + 0.5f + UVOffset.y);
  }
  return mesh;
}

}  // namespace

Polygon2DPtr PolygonTriangulator2D::PreparePolygon(Polygon2D& polygon) {
  polygon.Normalize();
  return ShiftedOutline(SanePoints(polygon.pointsList), precision);
}

TriangleMesh2D PolygonTriangulator2D::TriangulateToArrays(Polygon2D& polygon, engine::Vector2 UVScale,
                                                          engine::Vector2 UVOffset, Triangulation triangulation) {
  TriangleMesh2D mesh =
      triangulation == Triangulation::Legacy ? Legacy(polygon) : Advanced(polygon, UVScale, UVOffset);
  // Outlines of fewer than 3 points yield no triangles by nature, so they pass without this
  // warning.
  if (mesh.triangles.empty() && polygon.pointsList.size() >= 3)
    engine::Debug::LogWarning("Diziva2D: polygon has no area to triangulate");
  return mesh;
}

std::shared_ptr<engine::Mesh> PolygonTriangulator2D::Triangulate(Polygon2D& polygon, engine::Vector2 UVScale,
                                                                 engine::Vector2 UVOffset, Triangulation triangulation) {
  const TriangleMesh2D arrays = TriangulateToArrays(polygon, UVScale, UVOffset, triangulation);
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(arrays.vertices);
  // Meshes from the legacy route have no texture coordinates to set.
  if (!arrays.uv.empty()) mesh->SetUVs(arrays.uv);
  mesh->SetTriangles(arrays.triangles);
  return mesh;
}
