// The per-redraw tables of the shadow pass: where the fill texel and the penumbra sprite lie
// on the atlas page, and the flags taken from the settings and the buffer's light.
#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/atlas/sprite_atlas_texture.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/graphics/max2d_matrix.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/shadow/shown_radius.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

// The sprite's pixel rectangle in texture coordinates of its texture.
engine::Rect TextureRect(const engine::Sprite& sprite) {
  const engine::Rect r = sprite.rect();
  const float w = static_cast<float>(sprite.texture()->width());
  const float h = static_cast<float>(sprite.texture()->height());
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

engine::Sprite* AtlasWhiteMask() { return LightingManager2D::Get()->materials.GetAtlasWhiteMaskSprite(); }
engine::Sprite* AtlasBlackMask() { return LightingManager2D::Get()->materials.GetAtlasBlackMaskSprite(); }

}  // namespace

LightingBufferShadow::FillTable LightingBufferShadow::FillWhite(AtlasWhiteMask);
LightingBufferShadow::FillTable LightingBufferShadow::FillBlack(AtlasBlackMask);
LightingBufferShadow::PenumbraTable LightingBufferShadow::Penumbra;

void LightingBufferShadow::FillTable::Calculate() {
  const engine::Sprite* sprite = source_();
  highQuality = Lighting2D::commonSettings.drawHighQualityShadows;
  if (!sprite || !sprite->texture()) return;  // not on the atlas yet: keep the last table
  uvRect = TextureRect(*sprite);
  uvRect.x += uvRect.width * 0.5f;
  uvRect.y += uvRect.height * 0.5f;
  Max2DMatrix::c_x = uvRect.x;
  Max2DMatrix::c_y = uvRect.y;
}

void LightingBufferShadow::PenumbraTable::Calculate() {
  engine::Sprite* atlasSprite = LightingManager2D::Get()->materials.GetAtlasPenumbraSprite();
  sprite = atlasSprite;
  if (!atlasSprite || !atlasSprite->texture()) return;
  const SpriteAtlasTexture* page = SpriteAtlasManager::GetAtlasPage();
  if (!page) return;
  uvRect = TextureRect(*atlasSprite);
  uvRect.width += uvRect.x;
  uvRect.height += uvRect.y;
  // Keep the page's neighbouring sprites out of the wedge: half the page's texel count.
  const float inset = 1.0f / static_cast<float>(page->atlasSize / 2);
  uvRect.x += inset;
  uvRect.y += inset;
  uvRect.width -= inset;
  uvRect.height -= inset;
}

double LightingBufferShadow::DarkBeyond(const LightingBuffer2D& buffer) {
  LightingSource2D* light = buffer.lightSource.get();
  const engine::Camera* camera = buffer.bufferCamera.get();
  const double halfSize = camera ? camera->orthographicSize : 0;
  // Without the multiply material the sprite is not drawn and every pixel shows.
  if (!light || light->rotationEnabled || halfSize <= 0 || buffer.textureSize <= 0 ||
      !LightingManager2D::Get()->materials.GetMultiply())
    return 0;
  const auto& sprite = light->GetSprite();
  if (!sprite || !sprite->texture() || sprite->texture()->destroyed()) return 0;
  const double pixel = 2 * halfSize / buffer.textureSize;
  const double radius = ShownRadius::Of(*sprite->texture()) * halfSize + 2 * pixel;
  return radius < halfSize * std::sqrt(2.0) ? radius : 0;  // beyond the corners: nothing to cut
}

void LightingBufferShadow::Setup::Calculate(const LightingBuffer2D& buffer) {
  penumbra = Lighting2D::commonSettings.drawPenumbra;
  const LightingSource2D* light = buffer.lightSource.get();
  drawAbove = light && light->whenInsideCollider == WhenInsideCollider::DrawAbove;
  const engine::Camera* camera = buffer.bufferCamera.get();
  visibleHalfSize = camera ? camera->orthographicSize : 0;
  visiblePixels = buffer.textureSize;
}
