#pragma once
#include <memory>
#include <vector>

#include "engine/core/vector.h"
#include "lighting/geometry/polygon2d.h"

namespace engine {
class Mesh;
}

// A triangulated polygon in plain arrays: vertices (z = 0), one texture coordinate per
// vertex (none from the Legacy path), and index triples.
struct TriangleMesh2D {
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector2> uv;
  std::vector<int> triangles;
};

class PolygonTriangulator2D {
 public:
  using Triangulation = ::Triangulation;

  // Sideways shift of every edge before the advanced triangulation.
  static float precision;

  // Advanced: the outline grown by precision, then a constrained Delaunay triangulation of it
  // with its holes. Legacy: ear clipping of the outline alone. Normalizes polygon (clockwise).
  // Bad points (not finite, absurdly large) are left out with a warning.
  static std::shared_ptr<engine::Mesh> Triangulate(Polygon2D& polygon, engine::Vector2 UVScale,
                                                  engine::Vector2 UVOffset, Triangulation triangulation);
  // The same triangulation in plain arrays.
  static TriangleMesh2D TriangulateToArrays(Polygon2D& polygon, engine::Vector2 UVScale,
                                            engine::Vector2 UVOffset, Triangulation triangulation);

  // Normalizes polygon, then returns its outline with every edge shifted outwards by
  // precision: each corner is the crossing of its two shifted edges.
  static Polygon2DPtr PreparePolygon(Polygon2D& polygon);
};
