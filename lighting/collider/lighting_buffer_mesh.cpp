/*
 * Draws shadows and masks of mesh and skinned mesh colliders. The Shadow functions check the
 * collider, then CastTriangles adds two soft wedges and a hard fill per outline edge to the
 * triangle batch the caller has open. The Mask functions go through DrawMask, which opens and
 * closes a batch of its own and so must not run inside another. The edge helpers pass data through
 * static fields of Base: the offset must be set before SetEdge, and SetEdge must run before a
 * wedge or fill is emitted.
 */
#include "lighting/collider/lighting_buffer_mesh.h"

#include "engine/core/transform.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_buffer_base.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/graphics/max2d_matrix.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/source/lighting_source_2d.h"

using engine::GL;

namespace {

using Base = LightingBufferBase;

inline void Emit(float u, float v, const Vector2D& p, float z) {
  GL::TexCoord2(u, v);
  GL::Vertex3(static_cast<float>(p.x), static_cast<float>(p.y), z);
}

// Sends no texture coordinate, so the vertex takes the one set last; CastTriangles sets it before
// the fills.
inline void EmitFill(const Vector2D& p, float z) { GL::Vertex3(static_cast<float>(p.x), static_cast<float>(p.y), z); }

// The edge from a to b in light space, into Base::pair.
inline void SetEdge(const Vector2D& a, const Vector2D& b) {
  Base::pair.A->Set(a.x + Base::offset.x, a.y + Base::offset.y);
  Base::pair.B->Set(b.x + Base::offset.x, b.y + Base::offset.y);
}

// The two penumbra wedges of the current edge: far points along the ends' own directions,
// outer points turned out by the penumbra angle delta (angles in single precision).
void EmitWedges(double d, float delta, float z) {
  const engine::Rect& uv = Base::uvRect;  // left, bottom, right, top
  Base::vA = Base::pA = *Base::pair.A;
  Base::vB = Base::pB = *Base::pair.B;
  // After the offset the light is at the origin, so the angle of an end around zero is the
  // direction of its light ray.
  const float rA = static_cast<float>(Vector2D::Atan2(Base::vA, Base::zero));
  const float rB = static_cast<float>(Vector2D::Atan2(Base::vB, Base::zero));
  Base::vA.Push(rA, d);
  // The signs open the wedges outwards when B lies counter-clockwise of A as seen from the light.
  // With A at 80 degrees, B at 100 and a delta of 5, the outer points go to 75 and 105.
  Base::pA.Push(rA - delta, d);
  Base::vB.Push(rB, d);
  Base::pB.Push(rB + delta, d);
  // Within a wedge the texture's left bottom corner sits on the edge's end, the right bottom on
  // the far point of the ray and the left top on the turned point, so the penumbra fades across
  // the wedge's angle.
  Emit(uv.x, uv.y, *Base::pair.A, z);
  Emit(uv.width, uv.y, Base::vA, z);
  Emit(uv.x, uv.height, Base::pA, z);
  Emit(uv.x, uv.y, *Base::pair.B, z);
  Emit(uv.width, uv.y, Base::vB, z);
  Emit(uv.x, uv.height, Base::pB, z);
}

// The hard fill of the current edge as two triangles (A, B, far A) and (far A, far B, B).
void EmitFill(double d, float z) {
  // Copies are pushed, since the pair's own ends are still needed as the near corners.
  Base::vA = *Base::pair.A;
  Base::vB = *Base::pair.B;
  Base::vA.Push(Vector2D::Atan2(Base::vA, Base::zero), d);
  Base::vB.Push(Vector2D::Atan2(Base::vB, Base::zero), d);
  for (const Vector2D* p : {Base::pair.A.get(), Base::pair.B.get(), &Base::vA, &Base::vA, &Base::vB, Base::pair.B.get()})
    EmitFill(*p, z);
}

// Every edge of a polygon, the closing one included: from point i - 1 to point i mod n.
template <class Each>
void ForEachEdge(const Polygon2D& polygon, Each each) {
  const Vector2DList& points = polygon.pointsList;
  const std::size_t n = points.size();
  // Four points give the edges 0-1, 1-2, 2-3 and 3-0. An empty polygon never enters the loop, so
  // the modulo by zero cannot happen.
  for (std::size_t i = 1; i <= n; ++i) {
    SetEdge(*points[i - 1], *points[i % n]);
    each();
  }
}

void CastTriangles(LightingBuffer2D& buffer, LightingCollider2D& id, float lightSizeSquared, float z) {
  const LightingSource2D& light = *buffer.lightSource;
  Base::polygons = id.shape.GetPolygons_World_ColliderType(*id.transform(), nullptr);
  Base::uvRect = LightingBufferShadow::Penumbra.uvRect;
  const engine::Vector3 l = light.transform()->position();
  Base::offset.Set(-static_cast<double>(l.x), -static_cast<double>(l.y));
  if (!Base::polygons || Base::polygons->empty()) return;
  // The squared size serves as a plain push length: a light of size 10 passes 100, which carries
  // the far points well beyond its radius.
  const double d = lightSizeSquared;
  // Degrees to radians: an occlusionSize of 15 becomes about 0.262.
  const float delta = light.occlusionSize * 0.017453292f;
  for (const auto& polygon : *Base::polygons) {
    // Needed again for each polygon, because the black of the previous polygon's fill is still the
    // current colour.
    GL::Color(engine::Color{1, 1, 1, 1});
    ForEachEdge(*polygon, [&] { EmitWedges(d, delta, z); });
    GL::Color(engine::Color{0, 0, 0, 1});
    // The wedges leave their own last corner as the current coordinate, so the fill texel is set
    // once here for all fill vertices of this polygon.
    GL::TexCoord2(Max2DMatrix::c_x, Max2DMatrix::c_y);
    ForEachEdge(*polygon, [&] { EmitFill(d, z); });
  }
}

// The mask triangles with their texture coordinates, in a batch of their own with material
// showing the renderer's texture.
void DrawMask(LightingBuffer2D& buffer, LightingCollider2D& id, engine::Material* material,
              const engine::Renderer* renderer, float z) {
  if (!material) return;
  const MeshVertices* triangles = id.shape.GetMesh_Vertices_MaskType(*id.transform());
  if (!triangles || triangles->veclist.empty()) return;
  // The material is lent the renderer's texture for this draw. Without a renderer or shared
  // material it draws with the texture it came with.
  if (renderer && renderer->sharedMaterial) material->mainTexture = renderer->sharedMaterial->mainTexture;
  const engine::Vector3 l = buffer.lightSource->transform()->position();
  const float ox = -l.x, oy = -l.y;
  // The pass has to be active before the batch begins; if it cannot be set, nothing is drawn.
  if (material->SetPass(0)) {
    GL::Begin(GL::TRIANGLES);
    const auto& uvs = triangles->uvList;
    for (std::size_t k = 0; k < triangles->veclist.size(); ++k) {
      const MeshVertice& t = triangles->veclist[k];
      // There is one entry per triangle in both lists. If the coordinates run out first, the
      // remaining triangles use a default MeshUV instead of reading past the end.
      const MeshUV uv = k < uvs.size() ? uvs[k] : MeshUV{};
      for (auto [p, c] : {std::pair{&t.a, uv.a}, std::pair{&t.b, uv.b}, std::pair{&t.c, uv.c}}) {
        GL::TexCoord2(c.x, c.y);
        GL::Vertex3(static_cast<float>(p->x) + ox, static_cast<float>(p->y) + oy, z);
      }
    }
    GL::End();
  }
  // Runs even when the pass failed, so the shared material neither holds on to this texture nor
  // shows it on the next object.
  material->mainTexture.reset();
}

}  // namespace

void LightingBufferMesh::Shadow(LightingBuffer2D& buffer, LightingCollider2D& id, float lightSizeSquared, float z) {
  // Neither OverlapsBuffer nor the occlusion test is asked here; visibility for the light and a
  // mesh filter are the only conditions.
  if (!id.isVisibleForLight(buffer) || !id.meshFilter) return;
  CastTriangles(buffer, id, lightSizeSquared, z);
}

void LightingBufferMesh::WithoutAtlas::Mask(LightingBuffer2D& buffer, LightingCollider2D& id,
                                            engine::Material* material, const LayerSetting&, float z) {
  if (!id.isVisibleForLight(buffer) || !id.meshRenderer) return;
  DrawMask(buffer, id, material, id.meshRenderer.get(), z);
}

void LightingBufferSkinnedMesh::Shadow(LightingBuffer2D& buffer, LightingCollider2D& id, float lightSizeSquared,
                                       float z) {
  if (!id.isVisibleForLight(buffer)) return;
  CastTriangles(buffer, id, lightSizeSquared, z);
}

void LightingBufferSkinnedMesh::WithoutAtlas::Mask(LightingBuffer2D& buffer, LightingCollider2D& id,
                                                   engine::Material* material, const LayerSetting&, float z) {
  if (!id.isVisibleForLight(buffer)) return;
  // The renderer may be null here: DrawMask then skips the texture change and still draws the
  // triangles.
  DrawMask(buffer, id, material, id.skinnedMeshRenderer.get(), z);
}
