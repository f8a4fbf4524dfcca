/*
 * Serves the queued sprites through the atlas manager, then uploads the page.
 */
#include "lighting/atlas/sprite_atlas_request.h"

#include "engine/core/time.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/debug/lighting_debug.h"

namespace {
std::vector<SpriteAtlasRequest> ReservedQueue() {
  std::vector<SpriteAtlasRequest> queue;
  queue.reserve(64);
  return queue;
}
}  // namespace

std::vector<SpriteAtlasRequest> SpriteAtlasRequest::requestList = ReservedQueue();

void SpriteAtlasRequest::Update() {
  // Access, unlike RequestSprite, adds nothing to requestList, so the loop's iterators stay valid.
  for (const SpriteAtlasRequest& request : requestList) {
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    // A repeat of a sprite and type already placed gets the existing copy and takes no more room
    // on the page.
    SpriteAtlasManager::Access(request.sprite.get(), request.type);
    LightingDebug::atlasTimer += static_cast<float>(engine::Time::realtimeSinceStartupAsDouble() - start);
  }
  requestList.clear();
  // One upload for everything placed.
  if (SpriteAtlasManager::atlasPage) SpriteAtlasManager::atlasPage->Upload();
}
