#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"

// One queued request for an atlas copy of a sprite, served at the next atlas update.
class SpriteAtlasRequest {
 public:
  // The colour treatment a sprite gets in the atlas; each treatment of a source is its own copy.
  enum class Type : std::int32_t { Normal = 0, WhiteMask = 1, BlackMask = 2 };

  // Held weakly: a source destroyed while queued is skipped.
  engine::Ref<const engine::Sprite> sprite;
  Type type = Type::Normal;

  SpriteAtlasRequest(const engine::Sprite* s, Type t) : sprite(s), type(t) {}

  // Pending requests in arrival order; duplicates are allowed. Kept by value in storage that
  // is reserved once and reused, so queueing in a steady frame allocates nothing.
  static std::vector<SpriteAtlasRequest> requestList;

  // Places every queued sprite (its cost goes to LightingDebug::atlasTimer), empties the queue
  // and uploads the page once.
  static void Update();
};
