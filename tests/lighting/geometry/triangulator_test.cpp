/*
 * Checks both triangulation paths of PolygonTriangulator2D by properties of the resulting mesh
 * rather than by fixed triangle lists. Areas, centroids and index checks are computed from the
 * mesh arrays and held against areas taken from the polygon. Seeded random polygons cover ordinary
 * input, while hand-made ones pin down edge growth, texture coordinates, warnings and malformed
 * outlines. Triangulating can reorder the polygon passed in, so areas that come from a polygon are
 * taken before the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "lighting/geometry/math2d.h"
#include "lighting/geometry/polygon_triangulator2d.h"
#include "polygon_builders.h"

namespace {

using Triangulation = PolygonTriangulator2D::Triangulation;
using engine::Random;

// Signed area from the cross product of two edges, positive when counter-clockwise: (0, 0), (1,
// 0), (0, 1) gives 0.5. t is an offset into the index list, a multiple of 3, not a triangle
// number. Widening to double comes before the subtraction, so the differences are not rounded to
// float.
double TriangleArea(const TriangleMesh2D& mesh, size_t t) {
  const engine::Vector3& a = mesh.vertices[mesh.triangles[t]];
  const engine::Vector3& b = mesh.vertices[mesh.triangles[t + 1]];
  const engine::Vector3& c = mesh.vertices[mesh.triangles[t + 2]];
  return 0.5 * ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
}

// Adds absolute areas, so winding does not matter and overlapping triangles count twice. Writing t
// + 2 < size skips an empty list, where size - 2 would wrap round.
double MeshArea(const TriangleMesh2D& mesh) {
  double sum = 0;
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) sum += std::fabs(TriangleArea(mesh, t));
  return sum;
}

// The mean of the corners lies strictly inside a triangle that has area, which makes it a good
// probe for whether the triangle sits in a hole.
Vector2D Centroid(const TriangleMesh2D& mesh, size_t t) {
  Vector2D c;
  for (size_t k = 0; k < 3; ++k) c.Inc(mesh.vertices[mesh.triangles[t + k]].x, mesh.vertices[mesh.triangles[t + k]].y);
  return c / 3.0f;
}

// A mesh is always well formed, whatever the input.
void ExpectWellFormed(const TriangleMesh2D& mesh) {
  // An ASSERT leaves only this helper; the calling test goes on after a failure.
  ASSERT_EQ(mesh.triangles.size() % 3, 0u);
  for (int i : mesh.triangles) {
    ASSERT_GE(i, 0);
    ASSERT_LT(static_cast<size_t>(i), mesh.vertices.size());
  }
  for (const auto& v : mesh.vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && v.z == 0);
  for (const auto& uv : mesh.uv) ASSERT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
  EXPECT_TRUE(mesh.uv.empty() || mesh.uv.size() == mesh.vertices.size());
}

// A star-shaped outline around the origin (radius 6 to 10) with holes on a ring of radius 3.
Polygon2DPtr RandomPolygonWithHoles(int points, int holes) {
  // A jitter of at most 0.6 of a step leaves neighbouring corners at least 0.4 of a step apart in
  // angle, so they stay in angular order and the outline cannot cross itself.
  auto star = [](int n, double cx, double cy, double rMin, double rMax) {
    auto poly = std::make_shared<Polygon2D>();
    const double step = 2 * std::numbers::pi / n;
    for (int i = 0; i < n; ++i) {
      const double a = step * (i + Random::Range(0.0f, 0.6f));
      const double r = Random::Range(float(rMin), float(rMax));
      poly->AddPoint(NewPoint(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    if (Random::value() < 0.5f) std::reverse(poly->pointsList.begin(), poly->pointsList.end());
    return poly;
  };
  Polygon2DPtr outline = star(points, 0, 0, 6, 10);
  const double turn = Random::Range(0.0f, 6.0f);
  for (int h = 0; h < holes; ++h) {
    // Even four holes have centres 3 * sqrt(2), about 4.24, apart, while two radii add up to at
    // most 1.8, so holes do not meet.
    const double a = turn + 2 * std::numbers::pi * h / holes;
    outline->AddHole(star(Random::Range(3, 12), 3 * std::cos(a), 3 * std::sin(a), 0.3, 0.9));
  }
  return outline;
}

// Area of the outline and holes as the advanced path sees them: each grown by the precision.
double PreparedArea(const Polygon2D& polygon) {
  // Works on copies, since preparing a polygon may change it and the caller still has to
  // triangulate the original. Subtracting the holes is right only while they overlap neither each
  // other nor the outline.
  Polygon2DPtr copy = polygon.Copy();
  double area = PolygonTriangulator2D::PreparePolygon(*copy)->GetArea();
  for (const auto& hole : polygon.holesList) area -= PolygonTriangulator2D::PreparePolygon(*hole->Copy())->GetArea();
  return area;
}

TEST(PolygonTriangulator2DTest, AdvancedCoversRandomPolygonsExactlyAndLeavesHolesEmpty) {
  engine::LogCapture log;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    Random::InitState(seed);
    Polygon2DPtr poly = RandomPolygonWithHoles(Random::Range(5, 40), Random::Range(0, 4));
    const double expected = PreparedArea(*poly);
    const TriangleMesh2D mesh = PolygonTriangulator2D::TriangulateToArrays(*poly, {1, 1}, {0, 0}, Triangulation::Advanced);
    ExpectWellFormed(mesh);
    EXPECT_NEAR(MeshArea(mesh), expected, expected * 1e-6) << "seed " << seed;
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
      const Vector2D c = Centroid(mesh, t);
      EXPECT_GT(TriangleArea(mesh, t), 0) << "seed " << seed << ": counter-clockwise triangles";
      EXPECT_EQ(poly->PointInHole(c), nullptr) << "seed " << seed << ": triangle in a hole";
    }
  }
  // One capture spans all the seeds; a fallback to the simplified triangulation would show up here
  // as a warning.
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

TEST(PolygonTriangulator2DTest, LegacyClipsTheOutlineAndIgnoresHoles) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Random::InitState(seed);
    Polygon2DPtr poly = RandomPolygonWithHoles(Random::Range(3, 60), 2);
    // Built from the points alone, so the two holes have no part in the expected area.
    const double outline = Polygon2D(poly->pointsList).GetArea();
    const TriangleMesh2D mesh = PolygonTriangulator2D::TriangulateToArrays(*poly, {1, 1}, {0, 0}, Triangulation::Legacy);
    ExpectWellFormed(mesh);
    EXPECT_TRUE(mesh.uv.empty());
    EXPECT_EQ(mesh.vertices.size(), poly->pointsList.size());
    // Clipping n corners leaves n - 2 triangles: 5 corners give 3 triangles and 9 indices.
    EXPECT_EQ(mesh.triangles.size(), 3 * (poly->pointsList.size() - 2)) << "seed " << seed;
    EXPECT_NEAR(MeshArea(mesh), outline, outline * 1e-6) << "seed " << seed;
  }
}

// The advanced path grows the outline and every hole outwards by the precision.
TEST(PolygonTriangulator2DTest, AdvancedGrowsEdgesOutwardsByThePrecision) {
  // Sides 4 and 2 become 4.002 and 2.002, growing by 0.001 at both ends. The hole grows too and so
  // takes more away: 16.016004 - 4.008004 = 12.008.
  Polygon2DPtr framed = Square(2);
  framed->AddHole(Square(1));
  struct Case { Polygon2DPtr poly; double area; };
  const Case cases[] = {
      {Square(1), 2.002 * 2.002},
      {MakePolygon({{1, 1}, {1, -1}, {-1, -1}, {-1, 1}}), 2.002 * 2.002},  // clockwise already
      {framed, 4.002 * 4.002 - 2.002 * 2.002},
  };
  for (const Case& c : cases) {
    const TriangleMesh2D mesh = PolygonTriangulator2D::TriangulateToArrays(*c.poly, {1, 1}, {0, 0}, Triangulation::Advanced);
    EXPECT_NEAR(MeshArea(mesh), c.area, 1e-5);
    EXPECT_TRUE(c.poly->IsClockwise());  // the outline was normalized in place
  }
}

// A coordinate is position / scale + 0.5 + offset. With scale (4, 1) and offset (0.25, -1), a
// vertex at (1, 1) gets u = 0.25 + 0.5 + 0.25 = 1 and v = 1 + 0.5 - 1 = 0.5.
TEST(PolygonTriangulator2DTest, TextureCoordinatesFollowScaleAndOffset) {
  struct Case { engine::Vector2 scale, offset; };
  const Case cases[] = {{{2, 2}, {0, 0}}, {{4, 1}, {0.25f, -1}}};
  for (const Case& c : cases) {
    Polygon2DPtr rect = Polygon2D::CreateRect({1, 1});
    const TriangleMesh2D mesh = PolygonTriangulator2D::TriangulateToArrays(*rect, c.scale, c.offset, Triangulation::Advanced);
    ASSERT_EQ(mesh.uv.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(mesh.uv[i].x, mesh.vertices[i].x / c.scale.x + 0.5f + c.offset.x);
      EXPECT_FLOAT_EQ(mesh.uv[i].y, mesh.vertices[i].y / c.scale.y + 0.5f + c.offset.y);
    }
  }
  // Mask meshes ask for a zero scale; their coordinates must stay numbers.
  Polygon2DPtr rect = Polygon2D::CreateRect({1, 1});
  const TriangleMesh2D mesh = PolygonTriangulator2D::TriangulateToArrays(*rect, {0, 0}, {0, 0}, Triangulation::Advanced);
  ExpectWellFormed(mesh);
  EXPECT_EQ(mesh.uv[0].x, 0.5f);
}

TEST(PolygonTriangulator2DTest, WarnsAboutTooSmallOutlinesAndTooClosePoints) {
  engine::LogCapture log;
  Polygon2DPtr line = MakePolygon({{0, 0}, {1, 0}});
  const TriangleMesh2D small = PolygonTriangulator2D::TriangulateToArrays(*line, {1, 1}, {0, 0}, Triangulation::Advanced);
  EXPECT_TRUE(small.triangles.empty());
  EXPECT_TRUE(log.Contains(
      "mesh is too small for advanced triangulation, using simplified triangulations instead (size: 0)"));

  log.Clear();
  Polygon2DPtr chamfered = MakePolygon({{0, 0}, {4, 0}, {4, 4}, {0.002, 4}, {0, 3.998}});
  const TriangleMesh2D mesh = PolygonTriangulator2D::TriangulateToArrays(*chamfered, {1, 1}, {0, 0}, Triangulation::Advanced);
  EXPECT_EQ(log.CountContaining("Vozur2D: Polygon points are too close"), 1);
  EXPECT_EQ(mesh.triangles.size(), 6u);  // a quad: the chamfer lost one of its corners
  // Without one chamfer corner the quad covers 15.996; growing its four sides of about 4 by 0.001
  // adds some 0.016, giving about 16.012, between the two bounds.
  EXPECT_GT(MeshArea(mesh), 16);
  EXPECT_LT(MeshArea(mesh), 4.002 * 4.002);
}

TEST(PolygonTriangulator2DTest, BadPolygonsGiveFewerTrianglesOrNoneButNeverCrash) {
  // maxTriangles is an upper limit for both kinds, since how much of a broken outline survives is
  // left open; warns is demanded of the advanced path alone.
  struct Case { const char* name; Polygon2DPtr poly; size_t maxTriangles; bool warns; };
  Polygon2DPtr holeOnEdge = Square(2);
  holeOnEdge->AddHole(Square(1, 2, 0));  // hole crossing the outline
  Polygon2DPtr nanHole = Square(2);
  nanHole->AddHole(MakePolygon({{0, 0}, {NAN, 0.5}, {0.5, 0.5}}));
  const Case cases[] = {
      {"empty", MakePolygon({}), 0, false},
      {"one point", MakePolygon({{1, 1}}), 0, true},
      {"repeated points", MakePolygon({{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}}), 2, false},
      {"all the same point", MakePolygon({{1, 1}, {1, 1}, {1, 1}, {1, 1}}), 0, true},
      {"collinear run", MakePolygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}}), 4, false},
      {"all collinear", MakePolygon({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), 0, true},
      {"spike back along an edge", MakePolygon({{0, 0}, {2, 0}, {3, 0}, {2, 0}, {2, 2}, {0, 2}}), 4, false},
      {"self-touching", MakePolygon({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}), 8, false},
      {"self-crossing", MakePolygon({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), 8, false},
      {"not a number", MakePolygon({{0, 0}, {1, 0}, {NAN, 0.5}, {1, 1}, {0, 1}}), 2, true},
      {"infinite", MakePolygon({{0, 0}, {INFINITY, 0}, {1, 1}, {0, -INFINITY}}), 1, true},
      {"absurdly large", MakePolygon({{0, 0}, {1e300, 0}, {1, 1}, {0, 1}}), 1, true},
      {"all not a number", MakePolygon({{NAN, NAN}, {NAN, 0}, {0, NAN}}), 0, true},
      {"hole crossing the outline", holeOnEdge, 40, false},
      {"hole with a bad point", nanHole, 40, true},
  };
  for (Triangulation kind : {Triangulation::Advanced, Triangulation::Legacy}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (kind == Triangulation::Advanced ? " (advanced)" : " (legacy)"));
      engine::LogCapture log;
      // Triangulating can turn the outline round in place, so every run takes its own copy;
      // otherwise the legacy pass would get what the advanced pass left behind.
      Polygon2DPtr poly = c.poly->Copy();
      for (const auto& hole : c.poly->holesList) poly->AddHole(hole->Copy());
      const TriangleMesh2D mesh = PolygonTriangulator2D::TriangulateToArrays(*poly, {1, 1}, {0, 0}, kind);
      ExpectWellFormed(mesh);
      EXPECT_LE(mesh.triangles.size() / 3, c.maxTriangles);
      if (c.warns && kind == Triangulation::Advanced) {
        EXPECT_GT(log.Count(engine::LogType::Warning), 0);
      }
    }
  }
}

}  // namespace
