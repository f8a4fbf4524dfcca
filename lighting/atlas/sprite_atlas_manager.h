#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/atlas/sprite_atlas_request.h"
#include "lighting/atlas/sprite_atlas_texture.h"

// The run-time sprite atlas: copies of sprites, recoloured per treatment, packed into one page
// so that one texture serves a whole mask pass. Drawers ask with RequestSprite, which never
// blocks: a first request is queued and answered with none, and the copy is made at the next
// Update (the lighting manager's, once per frame).
//
// Atlas sprites are owned here. A returned pointer stays valid until the next Initialize; to
// keep one across frames hold it as engine::Ref<engine::Sprite>: when a new page replaces the
// old one, the old page and its sprites are destroyed and such handles read as none.
class SpriteAtlasManager {
 public:
  using Type = SpriteAtlasRequest::Type;
  // Atlas sprites by the source sprite's instance id (ids are never reused); a none value is a
  // generation that failed.
  using Dictionary = std::unordered_map<int, engine::Ref<engine::Sprite>>;
  using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

  static inline std::unique_ptr<SpriteAtlasTexture> atlasPage;
  static inline SpriteList spriteListDefault, spriteListWhiteMask, spriteListBlackMask;
  static inline Dictionary spriteDictionaryDefault, spriteDictionaryWhiteMask, spriteDictionaryBlackMask;

  // A fresh, cleared page; forgets every mapping and queued request; preloads the folders
  // named in the atlas settings.
  static void Initialize();
  // Serves the queued requests and uploads the page once.
  static void Update();

  // The atlas copy if it exists on the current page, else none (the request is queued).
  static engine::Sprite* RequestSprite(const engine::Sprite* originalSprite, Type type);
  // The atlas copy, made now if it is missing.
  static engine::Sprite* RequestAccess(const engine::Sprite* originalSprite, Type type);
  // The current page, created (not cleared, nothing preloaded) when there is none.
  static SpriteAtlasTexture* GetAtlasPage();
  // Whether an atlas sprite is alive and lies on the current page.
  static bool IsOnCurrentPage(const engine::Sprite* atlasSprite);

  // A new texture holding the sprite's rectangle of pixels (from the source's CPU copy).
  static std::shared_ptr<engine::Texture2D> GetTextureFromSprite(const engine::Sprite& sprite);

  // Full-scale copy.
  struct DefaultScale {
    static engine::Sprite* GenerateSprite(const engine::Sprite& sprite, Type type);
  };
  // Half-scale copy: every second pixel in each direction.
  struct SmallScale {
    static engine::Sprite* GenerateSprite(const engine::Sprite& sprite, Type type);
  };

 private:
  friend class SpriteAtlasRequest;
  static void PreloadSprites();
  static engine::Sprite* AddSprite(const engine::Sprite& sprite, Type type);
  // RequestAccess without the page upload (batched by the callers).
  static engine::Sprite* Access(const engine::Sprite* originalSprite, Type type);
  static Dictionary& DictionaryFor(Type type);
  static SpriteList& ListFor(Type type);
};
