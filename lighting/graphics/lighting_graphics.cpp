/*
 * Draws textures and sprites as quads, either one at a time with a material or as triangles for a
 * batch the caller has open. SpriteQuad does the sprite geometry for both: it works out the
 * texture rectangle, half extent, pivot-corrected centre and corners, leaving part of the result
 * in the static uvRect and pos1 to pos4. WithoutAtlas then draws one shared unit mesh under a
 * matrix, while WithAtlas emits the stored corners. Since these statics are overwritten by the
 * next sprite, they must be used before SpriteQuad runs again.
 */
#include "lighting/graphics/lighting_graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/mathf.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/quaternion.h"
#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/graphics/lighting2d_utility.h"

using engine::GL;
using engine::Vector2;

LightingGraphics::UVRect LightingGraphics::uvRect;
Vector2 LightingGraphics::scale;
Vector2 LightingGraphics::pos1, LightingGraphics::pos2, LightingGraphics::pos3, LightingGraphics::pos4;
engine::Color LightingGraphics::color;
VirtualSpriteRenderer LightingGraphics::virtualSpriteRenderer;
std::shared_ptr<engine::Mesh> LightingGraphics::preRenderMesh;
std::vector<Vector2> LightingGraphics::meshUV;

const std::shared_ptr<engine::Mesh>& LightingGraphics::GetRenderMesh() {
  // Built on first use and then shared by all single draws. Its corners lie at -1 and 1, so
  // scaling by a half extent gives the full quad.
  if (!preRenderMesh) {
    preRenderMesh = std::make_shared<engine::Mesh>();
    preRenderMesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    preRenderMesh->SetTriangles({0, 1, 2, 2, 3, 0});
    meshUV = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    preRenderMesh->SetUVs(meshUV);
  }
  return preRenderMesh;
}

std::optional<LightingGraphics::Quad> LightingGraphics::SpriteQuad(const VirtualSpriteRenderer& spriteRenderer,
                                                                   Vector2 pos, Vector2 size, float spriteRot) {
  const engine::Sprite* sprite = spriteRenderer.sprite.get();
  // A sprite without a live texture yields no quad, and callers then draw nothing. The statics
  // keep their earlier values in that case.
  if (!sprite || !sprite->texture() || sprite->texture()->destroyed()) return std::nullopt;
  const engine::Rect rect = sprite->rect();
  const float W = static_cast<float>(sprite->texture()->width());
  const float H = static_cast<float>(sprite->texture()->height());
  const float p = sprite->pixelsPerUnit();
  // Written as a negated test so that NaN is rejected too. The divisions below rely on these
  // values being positive.
  if (!(rect.width > 0 && rect.height > 0 && p > 0)) return std::nullopt;

  // The pixel rectangle as fractions of the texture: x = 64 and width 64 in a texture 256 wide
  // give left 0.25 and right 0.5.
  uvRect = {rect.x / W, rect.y / H, rect.x / W + rect.width / W, rect.y / H + rect.height / H};
  scale = {W / rect.width, H / rect.height};
  // The texture size cancels out, leaving size times the rectangle's size over twice the pixels
  // per unit. With size.x 1, a rectangle 64 wide, a texture 256 wide and 100 pixels per unit,
  // scale.x is 4 and h.x is 0.32.
  Vector2 h{(size.x / scale.x) * W / (2 * p), (size.y / scale.y) * H / (2 * p)};
  // A negative half extent mirrors the quad itself, and through q below it mirrors the pivot
  // offset as well.
  if (spriteRenderer.flipX) h.x = -h.x;
  if (spriteRenderer.flipY) h.y = -h.y;

  // The pivot's offset from the rectangle's centre, turned with the sprite.
  const Vector2 pivot = sprite->pivot();
  // The pivot is in pixels of the rectangle. At the centre q is zero and the quad sits on pos; at
  // the left edge q.x is -h.x.
  const Vector2 q{2 * h.x * (pivot.x / rect.width - 0.5f), 2 * h.y * (pivot.y / rect.height - 0.5f)};
  // The extra half turn reverses q, because the centre lies opposite the pivot: an unrotated
  // sprite with its pivot on the left edge is centred h.x to the right of pos.
  const float R = spriteRot * engine::Mathf::Deg2Rad + engine::Mathf::PI;
  const float qAngle = std::atan2(q.y, q.x);
  const Vector2 centre = pos + Vector2{std::cos(R + qAngle), std::sin(R + qAngle)} * q.magnitude();

  Vector2 corners[4];
  Lighting2DUtility::Max2D::RotatedCorners(centre, h, spriteRot, corners);
  pos1 = corners[0];
  pos2 = corners[1];
  pos3 = corners[2];
  pos4 = corners[3];
  return Quad{centre, h, {1 / W, 1 / H}};
}

// Splits the quad along the diagonal from pos1 to pos3 into two triangles, so the caller's open
// batch must be one of triangles. The corners come from the last successful SpriteQuad call.
void LightingGraphics::EmitQuadTriangles(const UVRect& uv, float z) {
  struct Corner {
    const Vector2& pos;
    float u, v;
  };
  const Corner corners[6] = {{pos1, uv.left, uv.bottom}, {pos2, uv.left, uv.top},     {pos3, uv.right, uv.top},
                             {pos3, uv.right, uv.top},   {pos4, uv.right, uv.bottom}, {pos1, uv.left, uv.bottom}};
  for (const Corner& c : corners) {
    GL::TexCoord2(c.u, c.v);
    GL::Vertex3(c.pos.x, c.pos.y, z);
  }
}

void LightingGraphics::DrawRenderMesh(const engine::Material& material, const UVRect& uv, Vector2 pos,
                                      float rotation, Vector2 halfSize, float z) {
  // Must come before the writes to meshUV, since the first call is what gives that list its four
  // entries.
  const std::shared_ptr<engine::Mesh>& mesh = GetRenderMesh();
  // Follows the mesh's vertex order of bottom left, bottom right, top right, top left, which
  // differs from the order of pos1 to pos4.
  meshUV[0] = {uv.left, uv.bottom};
  meshUV[1] = {uv.right, uv.bottom};
  meshUV[2] = {uv.right, uv.top};
  meshUV[3] = {uv.left, uv.top};
  mesh->SetUVs(meshUV);
  if (material.SetPass(0)) {
    // Half sizes act as the scale of the unit mesh, so the negative ones of a flipped sprite
    // mirror it here.
    engine::Graphics::DrawMeshNow(*mesh, engine::Matrix4x4::TRS({pos.x, pos.y, z}, engine::Quaternion::Euler(0, 0, rotation),
                                                                {halfSize.x, halfSize.y, 1}));
  }
  GL::End();
}

void LightingGraphics::WithoutAtlas::DrawTexture(const engine::Material& material, Vector2 pos, Vector2 size,
                                                 float rotation, float z) {
  // The rectangle covers the whole texture, from 0 to 1 on both axes.
  DrawTextureRect(material, pos, size, rotation, {0, 0, 1, 1}, z);
}

void LightingGraphics::WithoutAtlas::DrawTextureRect(const engine::Material& material, Vector2 pos, Vector2 size,
                                                     float rotation, const engine::Rect& rect, float z) {
  if (!material.mainTexture) return;
  // The rectangle is passed on as texture coordinates, so it is in fractions of the texture and
  // not in pixels.
  DrawRenderMesh(material, {rect.xMin(), rect.yMin(), rect.xMax(), rect.yMax()}, pos, rotation, size, z);
}

void LightingGraphics::WithoutAtlas::DrawSprite(const engine::Material& material,
                                                const VirtualSpriteRenderer& spriteRenderer, Vector2 pos,
                                                Vector2 size, float spriteRot, float z) {
  const auto quad = SpriteQuad(spriteRenderer, pos, size, spriteRot);
  if (!quad) return;
  DrawRenderMesh(material, uvRect, quad->centre, spriteRot, quad->halfExtent, z);
}

void LightingGraphics::WithoutAtlas::DrawSprite(const engine::Material& material,
                                                const engine::SpriteRenderer& spriteRenderer, Vector2 pos,
                                                Vector2 size, float spriteRot, float z) {
  // The shared record is refilled on each call and holds on to its sprite and material until the
  // next one.
  virtualSpriteRenderer.Set(spriteRenderer);
  DrawSprite(material, virtualSpriteRenderer, pos, size, spriteRot, z);
}

namespace {

// Mask brightness of the InvisibleBellow effect at height y relative to the light.
float BellowBrightness(float y, float maskEffectDistance) {
  // Heights that would give a negative value are clamped to black. With distance 1, y = -1 gives 1
  // and y = -2 gives 0.
  const float c = std::max(0.0f, y / maskEffectDistance + 2 * maskEffectDistance);
  return std::isfinite(c) ? c : 0.0f;  // a zero distance is not a usable setting
}

}  // namespace

void LightingGraphics::WithAtlas::DrawSprite(const VirtualSpriteRenderer& spriteRenderer,
                                             const LayerSetting& layerSetting, LightingMaskMode maskMode,
                                             Vector2 pos, Vector2 size, float spriteRot, float z) {
  const auto quad = SpriteQuad(spriteRenderer, pos, size, spriteRot);
  if (!quad) return;
  // The invisible mask mode takes precedence over the layer's effect and draws the sprite black.
  // The colour has to be set before the vertices are emitted, as GL applies the current colour to
  // those that follow.
  if (maskMode == LightingMaskMode::Invisible) {
    GL::Color({0, 0, 0, 1});
  } else if (layerSetting.effect == LightingLayerEffect::InvisibleBellow) {
    const float c = BellowBrightness(quad->centre.y, layerSetting.maskEffectDistance);
    color = {c, c, c, 1};
    GL::Color(color);
  } else {
    GL::Color({1, 1, 1, 1});
  }
  EmitQuadTriangles(uvRect, z);
}

// Sets no colour, so the sprite takes the one current in the caller's batch.
void LightingGraphics::WithAtlas::DrawSpriteDay(const VirtualSpriteRenderer& spriteRenderer, Vector2 pos,
                                                Vector2 size, float rot, float z) {
  const auto quad = SpriteQuad(spriteRenderer, pos, size, rot);
  if (!quad) return;
  // The size of one texel in texture coordinates; for a texture 256 wide t.x is 1/256. The
  // adjusted rectangle is a temporary, so uvRect keeps the sprite's full rectangle.
  const Vector2 t = quad->texel;
  EmitQuadTriangles({uvRect.left + 4 * t.x, uvRect.bottom + 4 * t.y, uvRect.right - 8 * t.x, uvRect.top - 8 * t.y}, z);
}
