#include "lighting/buffer/lighting_buffer_plan.h"

#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

using Sprite = LightingBufferPlan::Sprite;

bool EveryLayerInDefaultOrder(const LightingSource2D& light) {
  for (const auto& layer : light.layerSetting)
    if (layer && layer->renderingOrder != LightingLayerOrder::Default) return false;
  return true;
}

// Whether a caster whose shadow is not held (a mesh or a skinned mesh, drawn straight into the
// batch) may reach the buffer on one of the light's layers. A mesh's bounding distance counts
// as 1000 units, so every mesh caster within that of the light does.
bool UnheldShadowInReach(LightingBuffer2D& buffer) {
  const LightingSource2D& light = *buffer.lightSource;
  for (const auto& layer : light.layerSetting) {
    if (!layer || layer->type == LightingLayerType::MaskOnly) continue;
    const int id = layer->GetLayerID();
    for (LightingCollider2D* collider : LightingCollider2D::Near(buffer)) {
      const ColliderType type = collider->shape.colliderType;
      if ((type == ColliderType::Mesh || type == ColliderType::SkinnedMesh) &&
          static_cast<int>(collider->lightingCollisionLayer) == id && collider->OverlapsBuffer(buffer))
        return true;
    }
  }
  return false;
}

// The sprite may go down opaque before the shadows only where multiplying it last would leave
// the same pixels: an unturned light without HDR whose shadows only darken what lies under
// them, with no mask in reach (a mask lightens), and the sprite and the multiply material there
// to draw. It may wait for the fills only where nothing but held shadows comes before it.
Sprite SpriteOrder(LightingBuffer2D& buffer, const LightingBufferPlan& plan) {
  LightingSource2D& light = *buffer.lightSource;
  if (!plan.holdShadows || light.rotationEnabled || Lighting2D::commonSettings.hdr || !buffer.bufferCamera)
    return Sprite::Last;
  const auto& sprite = light.GetSprite();
  if (!sprite || !sprite->texture() || !LightingManager2D::Get()->materials.GetMultiply()) return Sprite::Last;
  if (buffer.DrawsMasks()) return Sprite::Last;
  if (plan.markFills && EveryLayerInDefaultOrder(light) && !UnheldShadowInReach(buffer)) return Sprite::AfterFills;
  return Sprite::First;
}

}  // namespace

LightingBufferPlan& LightingBufferPlan::Current() {
  static LightingBufferPlan current;
  return current;
}

LightingBufferPlan LightingBufferPlan::For(LightingBuffer2D& buffer) {
  LightingBufferPlan plan;
  if (Lighting2D::plainLightBuffers || !buffer.lightSource) return plan;
  plan.skipOutside = true;
  plan.skipHidden = true;
  // A fill is opaque black and covers what lies under it; a wedge only darkens while the
  // penumbra keeps its black (full-scale atlas), and only then may the fills go first.
  plan.holdShadows =
      !Lighting2D::commonSettings.drawPenumbra || Lighting2D::atlasSettings.spriteAtlasScale == SpriteAtlasScale::None;
  plan.markFills = plan.holdShadows && buffer.renderTexture && buffer.renderTexture->depth() > 0;
  // Pixels in a nearer umbra end black only once every shadow of the layer is drawn before
  // anything lighter: the held shadows.
  plan.cutOccluded = plan.holdShadows;
  plan.darkBeyond = LightingBufferShadow::DarkBeyond(buffer);
  plan.sprite = SpriteOrder(buffer, plan);
  return plan;
}
