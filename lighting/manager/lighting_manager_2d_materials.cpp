/*
 * Fills the shared materials and mask sprites on demand. Each getter hands its member to a helper:
 * Material goes through LightingMaterial, Sprite loads a resource, and AtlasCopy asks the atlas
 * when the held copy is not on the current page. Initialize drops the materials whose shader
 * depends on hdr, then calls getters to fill members up front.
 */
#include "lighting/manager/lighting_manager_2d_materials.h"

#include "engine/core/resources.h"
#include "engine/render/sprite.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/manager/lighting_material.h"

namespace {

constexpr const char* kAdditive = "Legacy Shaders/Particles/Additive";
constexpr const char* kMultiply = "Legacy Shaders/Particles/Multiply";
constexpr const char* kMultiplyHDR = "Diziva2D/Multiply HDR";
constexpr const char* kAlphaBlended = "Legacy Shaders/Particles/Alpha Blended";
constexpr const char* kSpriteWhite = "Diziva2D/SpriteWhite";
constexpr const char* kSpriteBlack = "Diziva2D/SpriteBlack";

// The member's material, made first when it is missing or lost.
engine::Material* Material(std::shared_ptr<LightingMaterial>& member, const char* shader,
                           const char* texture = nullptr) {
  // Get already tries to rebuild a lost material, so a new wrapper replaces an existing one only
  // after that attempt failed. The new wrapper starts without a texture, which is why it is set
  // again below.
  if (!member || !member->Get()) {
    member = LightingMaterial::Load(shader);
    if (texture) member->SetTexture(std::string_view(texture));
  }
  // The member keeps ownership. The raw pointer must not be kept across Initialize, which resets
  // the multiplying materials.
  return member->Get().get();
}

const std::shared_ptr<engine::Sprite>& Sprite(std::shared_ptr<engine::Sprite>& member, const char* path) {
  if (!member) member = engine::Resources::Load<engine::Sprite>(path);
  return member;
}

// The member's atlas copy while it lies on the current page, else the atlas is asked again.
engine::Sprite* AtlasCopy(engine::Ref<engine::Sprite>& member, const std::shared_ptr<engine::Sprite>& original,
                          SpriteAtlasRequest::Type type) {
  // While the atlas has no copy to give, the member stays empty and each call repeats the request.
  if (!SpriteAtlasManager::IsOnCurrentPage(member.get()))
    member = original ? SpriteAtlasManager::RequestSprite(original.get(), type).get() : nullptr;
  return member.get();
}

}  // namespace

const char* LightingManager2DMaterials::MultiplyShader() const { return hdr ? kMultiplyHDR : kMultiply; }

void LightingManager2DMaterials::Initialize(bool allowHDR) {
  // These four take their shader from MultiplyShader. They must be dropped when hdr changes,
  // because Material checks only that a material exists, not which shader it was made with. The
  // other materials use fixed shaders and are kept.
  multiply.reset();
  occlusionBlur.reset();
  shadowBlur.reset();
  occlusionEdge.reset();
  // Set before the getters below, since MultiplyShader reads it when they make their materials.
  hdr = allowHDR;

  GetPenumbraSprite();
  GetAtlasPenumbraSprite();
  GetWhiteMaskSprite();
  GetBlackMaskSprite();
  GetAtlasWhiteMaskSprite();
  GetAtlasBlackMaskSprite();
  GetAdditive();
  GetOcclusionBlur();
  GetOcclusionEdge();
  GetShadowBlur();
  GetWhiteSprite();
  GetBlackSprite();
  GetAtlasMaterial();
}

const std::shared_ptr<engine::Sprite>& LightingManager2DMaterials::GetPenumbraSprite() {
  return Sprite(penumbraSprite, "textures/penumbra");
}
const std::shared_ptr<engine::Sprite>& LightingManager2DMaterials::GetWhiteMaskSprite() {
  return Sprite(whiteMaskSprite, "textures/white");
}
const std::shared_ptr<engine::Sprite>& LightingManager2DMaterials::GetBlackMaskSprite() {
  return Sprite(blackMaskSprite, "textures/black");
}

engine::Sprite* LightingManager2DMaterials::GetAtlasPenumbraSprite() {
  return AtlasCopy(atlasPenumbraSprite, GetPenumbraSprite(), SpriteAtlasRequest::Type::BlackMask);
}
engine::Sprite* LightingManager2DMaterials::GetAtlasWhiteMaskSprite() {
  return AtlasCopy(atlasWhiteMaskSprite, GetWhiteMaskSprite(), SpriteAtlasRequest::Type::WhiteMask);
}
engine::Sprite* LightingManager2DMaterials::GetAtlasBlackMaskSprite() {
  return AtlasCopy(atlasBlackMaskSprite, GetBlackMaskSprite(), SpriteAtlasRequest::Type::Normal);
}

engine::Material* LightingManager2DMaterials::GetAdditive() { return Material(additive, kAdditive); }
// The shader name matters only when the material is made; setting hdr without Initialize would
// leave an existing material on its old shader.
engine::Material* LightingManager2DMaterials::GetMultiply() { return Material(multiply, MultiplyShader()); }
engine::Material* LightingManager2DMaterials::GetOcclusionEdge() {
  return Material(occlusionEdge, MultiplyShader(), "textures/occlusionedge");
}
engine::Material* LightingManager2DMaterials::GetOcclusionBlur() {
  return Material(occlusionBlur, MultiplyShader(), "textures/occlussionblur");
}
engine::Material* LightingManager2DMaterials::GetShadowBlur() {
  return Material(shadowBlur, MultiplyShader(), "textures/shadowblur");
}
engine::Material* LightingManager2DMaterials::GetWhiteSprite() { return Material(whiteSprite, kSpriteWhite); }
engine::Material* LightingManager2DMaterials::GetBlackSprite() { return Material(blackSprite, kSpriteBlack); }
engine::Material* LightingManager2DMaterials::GetAtlasMaterial() {
  // This call must come first: it guarantees that atlasMaterial holds a wrapper, even when the
  // shader is not found and the returned material is none.
  engine::Material* material = Material(atlasMaterial, kAlphaBlended);
  // Set on every call, because the current page can change between calls. A page must already
  // exist, so the atlas has to be initialized earlier, as Awake does.
  atlasMaterial->SetTexture(SpriteAtlasManager::GetAtlasPage()->GetTexture());
  return material;
}
