#include "lighting/atlas/sprite_atlas_texture.h"

#include "engine/core/object.h"

SpriteAtlasTexture::SpriteAtlasTexture() { GetTexture(); }

SpriteAtlasTexture::~SpriteAtlasTexture() {
  if (texture) engine::Object::DestroyImmediate(texture.get());
}

const std::shared_ptr<engine::Texture2D>& SpriteAtlasTexture::GetTexture() {
  if (texture) return texture;
  atlasSize = 256;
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
