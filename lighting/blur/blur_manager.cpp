/*
 * Serves blurred sprites from a map keyed by the source's instance id, blurring only on a miss or
 * when the stored entry no longer fits the request. A hit is refreshed in place, so a source has
 * one entry and the latest parameters win. Entries of vanished sources are swept only on a miss,
 * before the new one goes in.
 */
#include "lighting/blur/blur_manager.h"

#include "engine/core/debug.h"
#include "engine/render/sprite.h"
#include "lighting/blur/linear_blur.h"

namespace {
std::shared_ptr<engine::Sprite> MakeBlur(const engine::Sprite& sprite, int blurSize, int blurIterations) {
  return LinearBlur::Blur(sprite, blurSize, blurIterations, engine::Color::white());
}
}  // namespace

std::shared_ptr<engine::Sprite> BlurManager::RequestSprite(const std::shared_ptr<engine::Sprite>& originalSprite,
                                                           int blurSize, int blurIterations) {
  if (!originalSprite) {
    engine::Debug::LogError("Blur Manager: Requesting Null Sprite");
    return nullptr;
  }
  auto it = dictionary.find(originalSprite->GetInstanceID());
  if (it == dictionary.end()) {
    DropExpired();
    it = dictionary
             .emplace(originalSprite->GetInstanceID(),
                      BlurObject(MakeBlur(*originalSprite, blurSize, blurIterations), blurSize, blurIterations,
                                 originalSprite.get()))
             .first;
  } else {
    BlurObject& entry = it->second;
    const bool sameParameters = entry.blurSize == blurSize && entry.blurIterations == blurIterations;
    // A refused sprite (no copy) is not tried again with the same parameters.
    const bool current = sameParameters && (!entry.sprite || entry.Exists());
    // With (3, 2) stored, a request for (5, 2) blurs anew and replaces the copy; asking for (3, 2)
    // again then blurs once more.
    if (!current) {
      entry.sprite = MakeBlur(*originalSprite, blurSize, blurIterations);
      entry.blurSize = blurSize;
      entry.blurIterations = blurIterations;
    }
  }
  return it->second.sprite ? it->second.sprite : originalSprite;
}

void BlurManager::DropExpired() {
  std::erase_if(dictionary, [](const auto& entry) { return !entry.second.origin; });
}
