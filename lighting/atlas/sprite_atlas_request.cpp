#include "lighting/atlas/sprite_atlas_request.h"

#include "lighting/atlas/sprite_atlas_manager.h"

namespace {
std::vector<SpriteAtlasRequest> ReservedQueue() {
  std::vector<SpriteAtlasRequest> queue;
  queue.reserve(64);
  return queue;
}
}  // namespace

std::vector<SpriteAtlasRequest> SpriteAtlasRequest::requestList = ReservedQueue();

void SpriteAtlasRequest::Update() {
  for (const SpriteAtlasRequest& request : requestList) SpriteAtlasManager::Access(request.sprite.get(), request.type);
  requestList.clear();
}
