#pragma once
#include <memory>

#include "engine/core/object.h"

namespace engine {
class Material;
class Sprite;
}  // namespace engine

class LightingMaterial;

// The materials and mask sprites shared by every lighting pass, each made on first request.
// A getter answers none while its shader or resource cannot be found, and tries again on
// its next call.
class LightingManager2DMaterials {
 public:
  std::shared_ptr<engine::Sprite> penumbraSprite;
  std::shared_ptr<engine::Sprite> whiteMaskSprite;
  std::shared_ptr<engine::Sprite> blackMaskSprite;
  // Atlas copies are owned by the atlas; one on an older page counts as missing.
  engine::Ref<engine::Sprite> atlasPenumbraSprite;
  engine::Ref<engine::Sprite> atlasWhiteMaskSprite;
  engine::Ref<engine::Sprite> atlasBlackMaskSprite;

  std::shared_ptr<LightingMaterial> occlusionEdge;
  std::shared_ptr<LightingMaterial> occlusionBlur;
  std::shared_ptr<LightingMaterial> shadowBlur;
  std::shared_ptr<LightingMaterial> additive;
  std::shared_ptr<LightingMaterial> multiply;
  std::shared_ptr<LightingMaterial> whiteSprite;
  std::shared_ptr<LightingMaterial> blackSprite;
  std::shared_ptr<LightingMaterial> atlasMaterial;

  // The HDR choice the multiplying materials were made for.
  bool hdr = false;

  // Drops the multiplying materials, records the HDR choice and makes every member once.
  void Initialize(bool allowHDR);

  const std::shared_ptr<engine::Sprite>& GetPenumbraSprite();
  const std::shared_ptr<engine::Sprite>& GetWhiteMaskSprite();
  const std::shared_ptr<engine::Sprite>& GetBlackMaskSprite();
  // None until the atlas has made the copy (it is asked for then, and ready a frame later).
  engine::Sprite* GetAtlasPenumbraSprite();
  engine::Sprite* GetAtlasWhiteMaskSprite();
  engine::Sprite* GetAtlasBlackMaskSprite();

  engine::Material* GetAdditive();
  engine::Material* GetMultiply();
  engine::Material* GetOcclusionEdge();
  engine::Material* GetOcclusionBlur();
  engine::Material* GetShadowBlur();
  engine::Material* GetWhiteSprite();
  engine::Material* GetBlackSprite();
  // The alpha-blended material with the current atlas page as its texture.
  engine::Material* GetAtlasMaterial();

 private:
  const char* MultiplyShader() const;
};
