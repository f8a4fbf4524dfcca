#include "lighting/atlas/sprite_atlas_texture.h"

#include "engine/core/object.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings_profile.h"

namespace {
int PageEdge(SpriteAtlasSize size) {
  switch (size) {
    case SpriteAtlasSize::px2048:
      return 2048;
    case SpriteAtlasSize::px1024:
      return 1024;
    case SpriteAtlasSize::px512:
      return 512;
    case SpriteAtlasSize::px256:
      break;
  }
  return 256;
}
}  // namespace

SpriteAtlasTexture::SpriteAtlasTexture() { GetTexture(); }

SpriteAtlasTexture::~SpriteAtlasTexture() {
  if (texture) engine::Object::DestroyImmediate(texture.get());
}

const std::shared_ptr<engine::Texture2D>& SpriteAtlasTexture::GetTexture() {
  if (texture) return texture;
  // The atlas takes its two page values straight from the profile; without a profile the
  // current settings stay.
  Lighting2D::AtlasSettings& settings = Lighting2D::atlasSettings;
  if (const Lighting2DSettingsProfile* profile = Lighting2D::GetProfile()) {
    settings.lightingSpriteAtlas = profile->atlasSettings.lightingSpriteAtlas;
    settings.spriteAtlasSize = profile->atlasSettings.spriteAtlasSize;
  }
  atlasSize = settings.lightingSpriteAtlas ? PageEdge(settings.spriteAtlasSize) : 256;
  texture = std::make_shared<engine::Texture2D>(atlasSize, atlasSize);
  texture->name = "Sprite Atlas";
  return texture;
}

void SpriteAtlasTexture::Initialize() {
  // Resize to the same size refills the CPU pixels with transparent black.
  texture->Resize(atlasSize, atlasSize);
}

void SpriteAtlasTexture::Upload() {
  if (!changed_ || !texture) return;
  texture->Apply();
  changed_ = false;
}
