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
// When a new page replaces the old one (Initialize), the old page texture and every atlas sprite
// on it are destroyed: handles to them read as none, and a copy kept by a caller is no longer
// IsOnCurrentPage, which tells the caller to ask again (dropping it frees the old page).
class SpriteAtlasManager {
 public:
  using Type = SpriteAtlasRequest::Type;
  // Atlas sprites by the source sprite's instance id (ids are never reused); a none value is a
  // generation that failed.
  using Dictionary = std::unordered_map<int, std::shared_ptr<engine::Sprite>>;
  using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

  static inline std::unique_ptr<SpriteAtlasTexture> atlasPage;
  static inline SpriteList spriteListDefault, spriteListWhiteMask, spriteListBlackMask;
  static inline Dictionary spriteDictionaryDefault, spriteDictionaryWhiteMask, spriteDictionaryBlackMask;

  // A fresh, cleared page; forgets every mapping and queued request; preloads the folders
  // named in the atlas settings.
  static void Initialize();
  // Serves the queued requests (SpriteAtlasRequest::Update).
  static void Update();

  // The atlas copy if it exists on the current page, else none (the request is queued).
  static std::shared_ptr<engine::Sprite> RequestSprite(const engine::Sprite* originalSprite, Type type);
  // The atlas copy, made now if it is missing.
  static std::shared_ptr<engine::Sprite> RequestAccess(const engine::Sprite* originalSprite, Type type);
  // The current page, created (not cleared, nothing preloaded) when there is none.
  static SpriteAtlasTexture* GetAtlasPage();
  // Whether an atlas sprite exists (not destroyed) and lies on the current page.
  static bool IsOnCurrentPage(const engine::Sprite* atlasSprite);

  // A new texture holding the sprite's rectangle of pixels (from the source's CPU copy).
  static std::shared_ptr<engine::Texture2D> GetTextureFromSprite(const engine::Sprite& sprite);

  // Full-scale copy.
  struct DefaultScale {
    static std::shared_ptr<engine::Sprite> GenerateSprite(const engine::Sprite& sprite, Type type);
  };
  // Half-scale copy: every second pixel in each direction.
  struct SmallScale {
    static std::shared_ptr<engine::Sprite> GenerateSprite(const engine::Sprite& sprite, Type type);
  };

 private:
  friend class SpriteAtlasRequest;
  static void PreloadSprites();
  static std::shared_ptr<engine::Sprite> AddSprite(const engine::Sprite& sprite, Type type);
  // RequestAccess without the page upload (batched by the callers).
  static std::shared_ptr<engine::Sprite> Access(const engine::Sprite* originalSprite, Type type);
  // The map and the list of one treatment.
  struct Store {
    Dictionary& dictionary;
    SpriteList& list;
  };
  static Store StoreFor(Type type);
};
