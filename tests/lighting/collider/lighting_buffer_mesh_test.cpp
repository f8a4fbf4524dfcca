// Mesh and skinned-mesh casters: their shadows and masks as the GL recorder captures them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/debug.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "lighting/buffer/lighting_buffer_routines.h"
#include "lighting/collider/lighting_buffer_mesh.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/shadow/shadow_fixture.h"

namespace shadow_test {
namespace {

using engine::GL;
using engine::GLRecordedVertex;
using engine::GLRecorder;
using engine::Vector2;
using engine::Vector3;

constexpr double kDegree = 3.14159265358979 / 180;

// Vertices go in before the triangles that index them. The test of missing vertices later replaces
// the vertices alone, which leaves some indexes without a target.
std::shared_ptr<engine::Mesh> MakeMesh(std::vector<Vector3> vertices, std::vector<int> triangles,
                                       std::vector<Vector2> uv = {}) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetUVs(uv);
  mesh->SetTriangles(triangles);
  return mesh;
}

// Builds mesh casters and captures what their shadow routine emits. The light sits at the origin,
// so world positions are also positions relative to the light, and the angle of a corner as the
// light sees it is the atan2 of the corner itself.
class MeshCasterTest : public ShadowTest {
 protected:
  // An object showing mesh through a mesh filter and renderer (or a skinned mesh renderer),
  // casting and masked as that mesh.
  LightingCollider2D* Caster(std::shared_ptr<engine::Mesh> mesh, bool skinned = false, Vector3 position = {}) {
    auto* go = engine::GameObject::Create("Mesh");
    go->transform()->SetPosition(position);
    if (skinned) {
      auto* renderer = go->AddComponent<engine::SkinnedMeshRenderer>();
      renderer->sharedMesh = std::move(mesh);
      renderer->sharedMaterial = rendererMaterial;
    } else {
      go->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
      go->AddComponent<engine::MeshRenderer>()->sharedMaterial = rendererMaterial;
    }
    auto* id = go->AddComponent<LightingCollider2D>();
    // The collider kind selects the shadow routine and the mask kind the mask; both follow the
    // component that holds the mesh.
    id->shape.colliderType = skinned ? ColliderType::SkinnedMesh : ColliderType::Mesh;
    id->shape.maskType = skinned ? MaskType::SkinnedMesh : MaskType::Mesh;
    return id;
  }

  // Returns a copy of the vertices, as the recorder ends with the call, or an empty vector if
  // nothing was recorded. The shadow routine only emits vertices, so the triangle batch is opened
  // and closed around it here, after the recorder exists.
  std::vector<GLRecordedVertex> Shadow(LightingCollider2D& id) {
    GLRecorder recorder;
    GL::Begin(GL::TRIANGLES);
    // Kinds other than Mesh go to the skinned routine, so a caller has to set one of the two mesh
    // kinds first.
    auto slot = id.shape.colliderType == ColliderType::Mesh ? LightingBufferRoutines::meshShadow
                                                            : LightingBufferRoutines::skinnedMeshShadow;
    slot(*buffer, id, Distance(), 0.25f);
    GL::End();
    return recorder.batches().empty() ? std::vector<GLRecordedVertex>{} : recorder.batches()[0].vertices;
  }

  // The renderer's material has a texture of its own, while the mask tests draw with a separate
  // material.
  std::shared_ptr<engine::Material> rendererMaterial = [] {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find("Sprites/Default"));
    m->mainTexture = std::make_shared<engine::Texture2D>(4, 4);
    return m;
  }();
};

// Moves p by d in the direction of angle, in radians: from (3, 0) with angle 0 it gives (3 + d,
// 0).
Vector2D Pushed(Vector2D p, double angle, double d) { return {p.x + std::cos(angle) * d, p.y + std::sin(angle) * d}; }

// Compares one vertex with its place and texture coordinates. The depth must be 0.25, the value
// Shadow passes to the routine; i is only printed on failure, to name the vertex in the whole
// list.
void ExpectAt(const GLRecordedVertex& v, Vector2D p, float u, float w, int i) {
  EXPECT_NEAR(v.position.x, p.x, 1e-4) << i;
  EXPECT_NEAR(v.position.y, p.y, 1e-4) << i;
  EXPECT_FLOAT_EQ(v.position.z, 0.25f) << i;
  EXPECT_FLOAT_EQ(v.texCoord.x, u) << i;
  EXPECT_FLOAT_EQ(v.texCoord.y, w) << i;
}

// Fixes the exact layout for one triangle: 3 edges of 6 wedge vertices, then 3 edges of 6 fill
// vertices, 36 in all. Other tests here count in units of 36 and index into this layout.
TEST_F(MeshCasterTest, OneTriangleCastsThreeWedgePairsThenThreeTwoTriangleFills) {
  const std::vector<Vector2D> corners{{3, 0}, {4, 0}, {3, 1}};
  LightingCollider2D* id = Caster(MakeMesh({{3, 0, 0}, {4, 0, 0}, {3, 1, 0}}, {0, 1, 2}));
  const auto v = Shadow(*id);
  ASSERT_EQ(v.size(), 36u);
  // The penumbra opens by 15 degrees on the outer side of each edge end.
  const double d = Distance(), delta = 15 * kDegree;
  // Penumbra rectangle: left 0.25, bottom 0.5, right 0.375, top 0.625; fill texel (0.75, 0.125).
  for (int edge = 0; edge < 3; ++edge) {
    const Vector2D a = corners[edge], b = corners[(edge + 1) % 3];
    // For the corner (3, 1) this is atan2(1, 3), about 18.4 degrees; the shadow leaves the corner
    // along that ray.
    const double ra = std::atan2(a.y, a.x), rb = std::atan2(b.y, b.x);
    // Wedges come first, so edge 2 has its wedges at 12 to 17 and its fill at 30 to 35.
    const GLRecordedVertex* w = &v[6 * edge];
    ExpectAt(w[0], a, 0.25f, 0.5f, 6 * edge);
    ExpectAt(w[1], Pushed(a, ra, d), 0.375f, 0.5f, 6 * edge + 1);
    // The wedge at a turns by minus delta and the one at b by plus delta, so the two open away
    // from each other.
    ExpectAt(w[2], Pushed(a, ra - delta, d), 0.25f, 0.625f, 6 * edge + 2);
    ExpectAt(w[3], b, 0.25f, 0.5f, 6 * edge + 3);
    ExpectAt(w[4], Pushed(b, rb, d), 0.375f, 0.5f, 6 * edge + 4);
    ExpectAt(w[5], Pushed(b, rb + delta, d), 0.25f, 0.625f, 6 * edge + 5);
    const GLRecordedVertex* f = &v[18 + 6 * edge];
    // The fill is the four-sided area between the edge and its pushed copy, cut into the triangles
    // a, b, pushed a and pushed a, pushed b, b.
    const Vector2D fill[] = {a, b, Pushed(a, ra, d), Pushed(a, ra, d), Pushed(b, rb, d), b};
    for (int k = 0; k < 6; ++k) ExpectAt(f[k], fill[k], 0.75f, 0.125f, 18 + 6 * edge + k);
  }
  // Wedges are white, so their texture shows through the colour, while fills are opaque black.
  for (size_t i = 0; i < v.size(); ++i)
    EXPECT_EQ(v[i].color, i < 18 ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 1)) << i;
}

// Each triangle is cast as a polygon of its own, so the edge shared by both is not removed and the
// quad yields 72 vertices instead of the outline's four edges.
TEST_F(MeshCasterTest, AQuadOfTwoTrianglesShadowsItsDiagonalTwice) {
  LightingCollider2D* id = Caster(MakeMesh({{3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}}, {0, 1, 2, 0, 2, 3}));
  const auto v = Shadow(*id);
  ASSERT_EQ(v.size(), 2u * 36u);
  // A fill's first two vertices are its edge's ends.
  auto near = [](const GLRecordedVertex& p, float x, float y) {
    return std::fabs(p.position.x - x) < 1e-5 && std::fabs(p.position.y - y) < 1e-5;
  };
  int diagonal = 0;
  for (int triangle = 0; triangle < 2; ++triangle)
    for (int edge = 0; edge < 3; ++edge) {
      // Skips the 36 vertices of each earlier triangle and then the 18 wedge vertices: triangle 1,
      // edge 2 starts at 36 + 18 + 12 = 66.
      const GLRecordedVertex* f = &v[36 * triangle + 18 + 6 * edge];
      // Both directions are needed: triangle 0, 1, 2 meets the diagonal as its last edge, from (4,
      // 1) to (3, 0), and triangle 0, 2, 3 as its first, from (3, 0) to (4, 1).
      if ((near(f[0], 3, 0) && near(f[1], 4, 1)) || (near(f[0], 4, 1) && near(f[1], 3, 0))) ++diagonal;
    }
  EXPECT_EQ(diagonal, 2);
}

TEST_F(MeshCasterTest, ALightInsideATriangleStillCastsIt) {
  LightingBufferShadow::drawAbove = true;
  // The origin lies within these corners, and with drawAbove on the triangle still gives its full
  // 36 vertices.
  LightingCollider2D* id = Caster(MakeMesh({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 1, 2}));
  EXPECT_EQ(Shadow(*id).size(), 36u);
}

TEST_F(MeshCasterTest, MaskTriangleKTakesTheTextureCoordinatesOfItsOwnVertices) {
  // All six coordinates differ, so a second triangle that reused those of the first would show up.
  const std::vector<Vector2> uv{{0, 0}, {0.1f, 0}, {0.2f, 0}, {0.3f, 0.5f}, {0.4f, 0.5f}, {0.5f, 0.5f}};
  LightingCollider2D* id = Caster(MakeMesh({{3, 0, 0}, {4, 0, 0}, {3, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}},
                                           {0, 1, 2, 3, 4, 5}, uv),
                                  false, {0, 2, 0});
  engine::Material material(engine::Shader::Find("Diziva2D/SpriteWhite"));
  GLRecorder recorder;
  LightingBufferRoutines::meshMask(*buffer, *id, &material, LayerSetting{}, 0.25f);
  ASSERT_EQ(recorder.batches().size(), 1u);
  const auto& batch = recorder.batches()[0];
  EXPECT_EQ(batch.material, &material);
  ASSERT_EQ(batch.vertices.size(), 6u);
  // The triangle list runs from 0 to 5 in order, so batch vertex i is also mesh vertex i and can
  // be compared with uv[i] directly.
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(batch.vertices[i].texCoord.x, uv[i].x) << i;
    EXPECT_FLOAT_EQ(batch.vertices[i].texCoord.y, uv[i].y) << i;
  }
  // Mesh vertex 3 is (5, 0) and the object stands at (0, 2), which gives (5, 2).
  EXPECT_FLOAT_EQ(batch.vertices[3].position.x, 5);
  EXPECT_FLOAT_EQ(batch.vertices[3].position.y, 2);  // world space, the light at the origin
  EXPECT_EQ(material.mainTexture, nullptr);          // lent for the draw only
}

TEST_F(MeshCasterTest, ASkinnedMeshCastsAndMasksItsStoredMesh) {
  LightingCollider2D* id = Caster(MakeMesh({{3, 0, 0}, {4, 0, 0}, {3, 1, 0}}, {0, 1, 2}, {{0, 0}, {1, 0}, {0, 1}}), true);
  const auto v = Shadow(*id);
  ASSERT_EQ(v.size(), 36u);
  // Vertices 0 and 3 start the two wedges of the first edge, so they are its ends at x 3 and 4.
  EXPECT_NEAR(v[0].position.x, 3, 1e-6);
  EXPECT_NEAR(v[3].position.x, 4, 1e-6);
  engine::Material material(engine::Shader::Find("Diziva2D/SpriteWhite"));
  GLRecorder recorder;
  LightingBufferRoutines::skinnedMeshMask(*buffer, *id, &material, LayerSetting{}, 0.25f);
  ASSERT_EQ(recorder.batches().size(), 1u);
  EXPECT_EQ(recorder.batches()[0].vertices.size(), 3u);
  EXPECT_FLOAT_EQ(recorder.batches()[0].vertices[2].texCoord.y, 1);
}

TEST_F(MeshCasterTest, TrianglesNamingMissingVerticesAreLeftOut) {
  auto mesh = MakeMesh({{3, 0, 0}, {4, 0, 0}, {3, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}}, {0, 1, 2, 3, 4, 5});
  // Only indexes 0 to 3 remain valid. The second triangle names 3, 4 and 5 and is dropped whole,
  // while the first is kept.
  mesh->SetVertices({{3, 0, 0}, {4, 0, 0}, {3, 1, 0}, {5, 0, 0}});  // the second triangle loses two corners
  engine::LogCapture log;
  LightingCollider2D* id = Caster(mesh);
  EXPECT_EQ(Shadow(*id).size(), 36u);
  engine::Material material(engine::Shader::Find("Diziva2D/SpriteWhite"));
  GLRecorder recorder;
  LightingBufferRoutines::meshMask(*buffer, *id, &material, LayerSetting{}, 0.25f);
  ASSERT_EQ(recorder.batches().size(), 1u);
  EXPECT_EQ(recorder.batches()[0].vertices.size(), 3u);
  // The shadow and the mask both meet the bad triangle, yet one message is logged for the two
  // passes together.
  EXPECT_EQ(log.CountContaining("naming vertices it lacks"), 1);
}

// World shapes are rewritten in place after a move, so pointers into them stay good and nothing is
// allocated again. The test keeps addresses from before the move and compares them with what the
// getters return after it.
TEST_F(MeshCasterTest, AMoveRewritesTheSamePolygonsAndMaskTriangles) {
  LightingCollider2D* id = Caster(MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {{0, 0}, {1, 0}, {0, 1}}));
  const engine::Transform& t = *id->transform();
  const Polygon2DPtrList* before = id->shape.GetPolygons_World_ColliderType(t, nullptr);
  const MeshVertices* maskBefore = id->shape.GetMesh_Vertices_MaskType(t);
  ASSERT_TRUE(before && maskBefore);
  ASSERT_EQ(before->size(), 1u);
  const Polygon2D* triangle = before->front().get();
  const Vector2D* corner = triangle->pointsList[1].get();

  id->transform()->SetPosition({2, 3, 0});
  // The reset stands between the move and the next read, so that the getters work out the shape
  // for the new place.
  id->shape.ResetWorld();
  const Polygon2DPtrList* after = id->shape.GetPolygons_World_ColliderType(t, nullptr);
  const MeshVertices* maskAfter = id->shape.GetMesh_Vertices_MaskType(t);
  EXPECT_EQ(after, before);
  EXPECT_EQ(after->front().get(), triangle);
  EXPECT_EQ(triangle->pointsList[1].get(), corner);
  // Mesh corner (1, 0) moved by (2, 3) lands on (3, 3), read through the pointer taken before the
  // move.
  EXPECT_DOUBLE_EQ(corner->x, 3);
  EXPECT_DOUBLE_EQ(corner->y, 3);
  EXPECT_EQ(maskAfter, maskBefore);
  EXPECT_DOUBLE_EQ(maskAfter->veclist[0].b.x, 3);
  // Texture coordinates belong to the mesh and do not change with the placement.
  EXPECT_FLOAT_EQ(maskAfter->uvList[0].b.x, 1);
  EXPECT_EQ(id->shape.GetPolygons_Pair_World_ColliderType(t, nullptr), nullptr);  // no edge lists
}

TEST_F(MeshCasterTest, NoMeshCastsAndMasksNothing) {
  auto* go = engine::GameObject::Create("Empty");
  auto* id = go->AddComponent<LightingCollider2D>();
  // The two kinds differ on purpose, so one setup covers the skinned shadow routine and the plain
  // mesh mask, both without any mesh component to read.
  id->shape.colliderType = ColliderType::SkinnedMesh;
  id->shape.maskType = MaskType::Mesh;
  EXPECT_TRUE(Shadow(*id).empty());
  engine::Material material(engine::Shader::Find("Diziva2D/SpriteWhite"));
  GLRecorder recorder;
  LightingBufferRoutines::meshMask(*buffer, *id, &material, LayerSetting{}, 0.25f);
  EXPECT_TRUE(recorder.batches().empty());
}

}  // namespace
}  // namespace shadow_test
