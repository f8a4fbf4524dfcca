// The shadow pass's emitted geometry, captured by the GL recorder.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/gl.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/pipeline/buffer_shadow_renderer.h"
#include "lighting/shadow/shadow_fixture.h"

namespace shadow_test {
namespace {

using engine::GL;
using engine::GLRecordedVertex;
using engine::GLRecorder;

constexpr double kDegree = 3.14159265358979 / 180;

// The expected light-space points of one edge, computed independently with angles.
struct EdgePoints {
  // vC and vD are the edge's ends, vA and vB the same ends pushed away from the light, pA and pB
  // the outer penumbra points and mA the pushed midpoint.
  Vector2D vC, vD, vA, vB, pA, pB, mA;
  // Assumes the light at the origin, so a point's own angle is its direction away from the light.
  EdgePoints(Vector2D a, Vector2D b, double d, double occlusionDegrees) : vC(a), vD(b) {
    const double angleA = std::atan2(a.y, a.x), angleB = std::atan2(b.y, b.x);
    auto push = [d](Vector2D p, double rot) { return Vector2D(p.x + std::cos(rot) * d, p.y + std::sin(rot) * d); };
    vA = push(a, angleA);
    vB = push(b, angleB);
    // The turn is negative at A and positive at B so that both wedges open outwards: for ends
    // (2.5, -0.5) and (2.5, 0.5) the angles -11.3 and 11.3 degrees become -26.3 and 26.3 with a
    // penumbra of 15.
    pA = push(a, angleA - occlusionDegrees * kDegree);
    pB = push(b, angleB + occlusionDegrees * kDegree);
    const Vector2D m((a.x + b.x) / 2, (a.y + b.y) / 2);
    // The midpoint goes the full distance too, so it lies beyond the line from vA to vB: for that
    // edge and distance 14.14 its x is 16.64, theirs 16.37.
    mA = push(m, std::atan2(m.y, m.x));
  }
};

void ExpectAt(const GLRecordedVertex& v, const Vector2D& p, float u, float w, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(v.position.x, p.x, 1e-4);
  EXPECT_NEAR(v.position.y, p.y, 1e-4);
  EXPECT_NEAR(v.texCoord.x, u, 1e-7);
  EXPECT_NEAR(v.texCoord.y, w, 1e-7);
}

// One edge of a caster: the left side of a unit box 3 units right of the light.
Caster OneEdge(Vector2D a = {2.5, -0.5}, Vector2D b = {2.5, 0.5}) {
  Caster caster;
  caster.AddBox(3, 0);
  // Replaces the box's four edges by the given one; the polygon stays the box, so both lists still
  // have one entry.
  caster.pairs[0] = {Pair2D(NewPoint(a), NewPoint(b))};
  return caster;
}

// Two wedge triangles make 6 vertices per edge, a standard fill 6 and a high-quality one 9. With
// both options on, the box's 4 edges give 4 * (6 + 9) = 60: first 24 for the wedges, then 36 for
// the fills.
TEST_F(ShadowTest, EachEdgeEmitsTheFillAfterTheWedgesOfItsPolygon) {
  struct Case {
    bool penumbra, highQuality;
    size_t wedge, fill;
  };
  for (Case c : {Case{false, false, 0, 6}, Case{false, true, 0, 9}, Case{true, false, 6, 6}, Case{true, true, 6, 9}}) {
    SCOPED_TRACE(::testing::Message() << "penumbra " << c.penumbra << " high quality " << c.highQuality);
    LightingBufferShadow::penumbra = c.penumbra;
    LightingBufferShadow::FillWhite.highQuality = c.highQuality;
    Caster caster;
    caster.AddBox(3, 0);
    GLRecorder recorder;
    GL::Begin(GL::TRIANGLES);
    Draw(caster, {}, {1, 1}, 0.25f);
    GL::End();
    const auto& vertices = recorder.batches().at(0).vertices;
    ASSERT_EQ(vertices.size(), 4 * (c.wedge + c.fill));
    for (size_t i = 0; i < vertices.size(); ++i) {
      const bool wedge = i < 4 * c.wedge;
      EXPECT_EQ(vertices[i].color, wedge ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 1)) << i;
      EXPECT_FLOAT_EQ(vertices[i].position.z, 0.25f) << i;
      if (!wedge) {
        EXPECT_EQ(vertices[i].texCoord, engine::Vector3(0.75f, 0.125f, 0)) << i;
      }
    }
  }
}

TEST_F(ShadowTest, WedgesAndHighQualityFillFollowTheirVertexOrder) {
  GLRecorder recorder;
  GL::Begin(GL::TRIANGLES);
  Draw(OneEdge());
  GL::End();
  const auto& v = recorder.batches().at(0).vertices;
  ASSERT_EQ(v.size(), 15u);
  const EdgePoints e({2.5, -0.5}, {2.5, 0.5}, Distance(), 15);
  // Penumbra rectangle: left 0.25, bottom 0.5, right 0.375, top 0.625.
  ExpectAt(v[0], e.vC, 0.25f, 0.5f, "vC");
  // Both wedges use the same corners: the edge's end at left bottom, the outer point at right
  // bottom, the straight far point at left top.
  ExpectAt(v[1], e.pA, 0.375f, 0.5f, "pA");
  ExpectAt(v[2], e.vA, 0.25f, 0.625f, "vA");
  ExpectAt(v[3], e.vD, 0.25f, 0.5f, "vD");
  ExpectAt(v[4], e.pB, 0.375f, 0.5f, "pB");
  ExpectAt(v[5], e.vB, 0.25f, 0.625f, "vB");
  const Vector2D* fill[] = {&e.vC, &e.vD, &e.mA, &e.vC, &e.mA, &e.vA, &e.mA, &e.vB, &e.vD};
  for (int i = 0; i < 9; ++i) ExpectAt(v[6 + i], *fill[i], 0.75f, 0.125f, "high-quality fill");

  // Without clearing, batches().at(0) would still be the high-quality draw.
  recorder.Clear();
  LightingBufferShadow::FillWhite.highQuality = false;
  LightingBufferShadow::penumbra = false;
  GL::Begin(GL::TRIANGLES);
  Draw(OneEdge());
  GL::End();
  const auto& s = recorder.batches().at(0).vertices;
  ASSERT_EQ(s.size(), 6u);
  const Vector2D* standard[] = {&e.vA, &e.vB, &e.vC, &e.vB, &e.vD, &e.vC};
  for (int i = 0; i < 6; ++i) ExpectAt(s[i], *standard[i], 0.75f, 0.125f, "standard fill");
}

TEST_F(ShadowTest, EndPointsMoveLightSizeTimesRootTwoStraightAwayFromTheLight) {
  LightingBufferShadow::penumbra = false;
  LightingBufferShadow::FillWhite.highQuality = false;
  Caster caster;
  caster.AddBox(3, 0);  // side 1, centred 3 units right of the light of size 10
  GLRecorder recorder;
  GL::Begin(GL::TRIANGLES);
  Draw(caster);
  GL::End();
  const auto& v = recorder.batches().at(0).vertices;
  ASSERT_EQ(v.size(), 24u);
  // Standard fill order is vA, vB, vC, vB, vD, vC, so offsets 0 and 2 hold the far and near point
  // of the same end.
  for (size_t edge = 0; edge < 4; ++edge) {
    const auto& far = v[edge * 6].position;      // vA
    const auto& end = v[edge * 6 + 2].position;  // vC
    EXPECT_NEAR(std::hypot(far.x - end.x, far.y - end.y), 14.142, 1e-3);
    // Straight away from the light: the same direction as the end point itself.
    EXPECT_NEAR(std::atan2(far.y, far.x), std::atan2(end.y, end.x), 1e-6);
  }
}

// Changes occlusionSize without calling Setup::Calculate, so Draw has to take the angle from the
// light itself.
TEST_F(ShadowTest, OuterWedgePointsOpenByTheLightsPenumbraAngle) {
  for (float occlusion : {0.0f, 15.0f}) {
    SCOPED_TRACE(occlusion);
    light->occlusionSize = occlusion;
    GLRecorder recorder;
    GL::Begin(GL::TRIANGLES);
    Draw(OneEdge());
    GL::End();
    const auto& v = recorder.batches().at(0).vertices;
    auto angle = [&](int from, int to) {
      return std::atan2(v[to].position.y - v[from].position.y, v[to].position.x - v[from].position.x);
    };
    // At A the wedge opens towards smaller angles, at B towards larger ones.
    EXPECT_NEAR(angle(0, 2) - angle(0, 1), occlusion * kDegree, 1e-5);
    // Vertices 3, 4 and 5 are vD, pB and vB. The operands are swapped against the check at A, so
    // both differences come out positive, about 0.262 for 15 degrees.
    EXPECT_NEAR(angle(3, 4) - angle(3, 5), occlusion * kDegree, 1e-5);
    if (occlusion == 0) {
      EXPECT_NEAR(v[1].position.x, v[2].position.x, 1e-6);
      EXPECT_NEAR(v[1].position.y, v[2].position.y, 1e-6);
    }
  }
}

// A point at the origin has no direction of its own; the expected result is that of atan2(0, 0) =
// 0, which gives (14.14, 0).
TEST_F(ShadowTest, AnEndPointAtTheLightsCentreIsPushedAlongPlusX) {
  // The standard fill starts with vA, so vertex 6, the first after the two wedges, is the far
  // point; the high-quality fill would start with vC.
  LightingBufferShadow::FillWhite.highQuality = false;
  light->occlusionSize = 0;
  GLRecorder recorder;
  GL::Begin(GL::TRIANGLES);
  Draw(OneEdge({0, 0}, {1, 1}));
  GL::End();
  const auto& v = recorder.batches().at(0).vertices;
  ASSERT_EQ(v.size(), 12u);
  ExpectAt(v[2], Vector2D(Distance(), 0), 0.25f, 0.625f, "wedge far point");
  ExpectAt(v[6], Vector2D(Distance(), 0), 0.75f, 0.125f, "fill far point");
}

TEST_F(ShadowTest, CasterPointsMapThroughOffsetAndScale) {
  LightingBufferShadow::penumbra = false;
  LightingBufferShadow::FillWhite.highQuality = false;
  GLRecorder recorder;
  GL::Begin(GL::TRIANGLES);
  Draw(OneEdge({1, 0}, {1, 1}), Vector2D(-2, 1), {2, 3});
  GL::End();
  const auto& v = recorder.batches().at(0).vertices;
  // Scale comes before offset: (1, 0) becomes (1 * 2 - 2, 0 * 3 + 1) = (0, 1) and (1, 1) becomes
  // (0, 4). The push distance is not scaled.
  const EdgePoints e({0, 1}, {0, 4}, Distance(), 15);
  ExpectAt(v[2], e.vC, 0.75f, 0.125f, "vC");
  ExpectAt(v[4], e.vD, 0.75f, 0.125f, "vD");
  ExpectAt(v[0], e.vA, 0.75f, 0.125f, "vA");
}

TEST_F(ShadowTest, DrawAboveSkipsOnlyThePolygonThatHoldsTheLight) {
  Caster caster;
  caster.AddBox(0.25f, 0.125f);  // holds the light at the origin
  caster.AddBox(3, 0);
  struct Case {
    WhenInsideCollider when;
    size_t vertices;
    int generations;
  };
  for (Case c : {Case{WhenInsideCollider::DrawAbove, 4 * 15, 1}, Case{WhenInsideCollider::DrawInside, 8 * 15, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.when));
    light->whenInsideCollider = c.when;
    // Has to follow the change of whenInsideCollider to bring the setting into the pass's shared
    // state.
    LightingBufferShadow::Setup::Calculate(*buffer);
    LightingBufferShadow::penumbra = true;
    // The counter runs on across the cases, so the test compares its growth: one per polygon
    // drawn.
    const int before = LightingDebug::shadowGenerations;
    GLRecorder recorder;
    GL::Begin(GL::TRIANGLES);
    Draw(caster);
    GL::End();
    EXPECT_EQ(recorder.batches().at(0).vertices.size(), c.vertices);
    EXPECT_EQ(LightingDebug::shadowGenerations - before, c.generations);
  }
}

TEST_F(ShadowTest, WalksToTheShorterOfPolygonsAndEdgeLists) {
  LightingBufferShadow::penumbra = false;
  LightingBufferShadow::FillWhite.highQuality = false;
  Caster two;
  two.AddBox(3, 0);
  two.AddBox(-3, 0);
  Caster fewerPairs = two, fewerPolygons = two, missing = two;
  fewerPairs.pairs.pop_back();
  fewerPolygons.polygons.pop_back();
  missing.polygons[0] = nullptr;
  Caster triangle;  // an edge list need not describe its polygon's outline
  triangle.AddBox(3, 0);
  triangle.pairs[0].pop_back();
  // At 6 vertices per edge, one drawn box gives 24 and the three-edge list 18; a null polygon, or
  // an entry without a partner in the other list, adds nothing.
  for (auto [caster, vertices] :
       {std::pair{&fewerPairs, 24u}, {&fewerPolygons, 24u}, {&missing, 24u}, {&triangle, 18u}}) {
    GLRecorder recorder;
    GL::Begin(GL::TRIANGLES);
    Draw(*caster);
    GL::End();
    EXPECT_EQ(recorder.batches().at(0).vertices.size(), vertices);
  }
}

TEST_F(ShadowTest, NoPolygonsEmitsNothingAndKeepsTheColour) {
  GLRecorder recorder;
  GL::Begin(GL::TRIANGLES);
  GL::Color({0.5f, 0.5f, 0.5f, 1});
  Draw(Caster{});
  // The probe vertex takes the current colour, so it would show black or white had Draw set its
  // own.
  GL::Vertex3(0, 0, 0);
  GL::End();
  const auto& v = recorder.batches().at(0).vertices;
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].color, engine::Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(ShadowTest, MeshVariantAddsTwelveUnsharedVerticesPerEdgeWhateverTheSettings) {
  // Both flags are set against the expected output: the mesh still gets 6 wedge and 6 standard
  // fill vertices per edge, and Draw leaves penumbra true.
  LightingBufferShadow::penumbra = false;
  LightingBufferShadow::FillWhite.highQuality = true;
  BufferShadowRenderer renderer;
  renderer.triangleCount = 6;  // geometry of an earlier caster
  renderer.verticesList.resize(6);
  renderer.uvList.resize(6);
  renderer.trianglesList = {0, 1, 2, 3, 4, 5};
  Caster caster;
  caster.AddBox(3, 0);
  GLRecorder recorder;
  LightingBufferShadow::LWRP::Draw(*buffer, caster.polygons, caster.pairs, 0.25f, {}, {1, 1}, renderer);
  EXPECT_TRUE(recorder.batches().empty());
  EXPECT_TRUE(LightingBufferShadow::penumbra);
  ASSERT_EQ(renderer.verticesList.size(), 6u + 4 * 12);
  ASSERT_EQ(renderer.uvList.size(), 6u + 4 * 12);
  ASSERT_EQ(renderer.trianglesList.size(), 6u + 4 * 12);
  EXPECT_EQ(renderer.triangleCount, 6 + 4 * 12);
  // Indices continue from the earlier 6 and each new one names its own vertex; z is 0 although
  // 0.25 was passed.
  for (int i = 6; i < 6 + 48; ++i) {
    EXPECT_EQ(renderer.trianglesList[i], i);
    EXPECT_EQ(renderer.verticesList[i].z, 0);
  }
  // First edge's wedges (the far and outer points swap their corners against the immediate
  // pass), then the standard fill of every edge after all the wedges.
  const Pair2D& first = caster.pairs[0][0];
  // LWRP::Draw is given no distance, so it has to derive light size 10 times root two itself.
  const EdgePoints e(*first.A, *first.B, 10 * std::sqrt(2.0), 15);
  auto at = [&](int i, const Vector2D& p, engine::Vector2 uv, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(renderer.verticesList[6 + i].x, p.x, 1e-4);
    EXPECT_NEAR(renderer.verticesList[6 + i].y, p.y, 1e-4);
    EXPECT_EQ(renderer.uvList[6 + i], uv);
  };
  at(0, e.vC, {0.25f, 0.5f}, "vC");
  at(1, e.vA, {0.375f, 0.5f}, "vA");
  at(2, e.pA, {0.25f, 0.625f}, "pA");
  at(3, e.vD, {0.25f, 0.5f}, "vD");
  at(4, e.vB, {0.375f, 0.5f}, "vB");
  at(5, e.pB, {0.25f, 0.625f}, "pB");
  const engine::Vector2 c{Max2DMatrix::c_x, Max2DMatrix::c_y};
  const Vector2D* fill[] = {&e.vA, &e.vB, &e.vC, &e.vB, &e.vD, &e.vC};
  // The fills start after 4 edges of 6 wedge vertices, hence 24; at() adds the 6 earlier vertices.
  for (int i = 0; i < 6; ++i) at(24 + i, *fill[i], c, "standard fill");
}

}  // namespace
}  // namespace shadow_test
