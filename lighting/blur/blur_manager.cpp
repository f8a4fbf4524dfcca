/*
 * Answers requests for blurred sprites from a map, running the blur only on a miss or when a copy
 * made earlier no longer exists. An entry with a null copy is kept on purpose: it records a
 * refusal.
 */
#include "lighting/blur/blur_manager.h"

#include "engine/core/debug.h"
#include "engine/render/sprite.h"
#include "lighting/blur/linear_blur.h"

namespace {
std::shared_ptr<engine::Sprite> MakeBlur(const engine::Sprite& sprite, int blurSize, int blurIterations) {
  // The colour is fixed to white, so the key does not need to hold it.
  return LinearBlur::Blur(sprite, blurSize, blurIterations, engine::Color::white());
}
}  // namespace

std::shared_ptr<engine::Sprite> BlurManager::RequestSprite(const std::shared_ptr<engine::Sprite>& originalSprite,
                                                           int blurSize, int blurIterations) {
  if (!originalSprite) {
    engine::Debug::LogError("Blur Manager: Requesting Null Sprite");
    return nullptr;
  }
  const Key key{originalSprite->GetInstanceID(), blurSize, blurIterations};
  auto it = dictionary.find(key);
  if (it == dictionary.end()) {
    // Runs only on a miss, when the map is about to grow, so hits do not pay for the scan.
    DropExpired();
    it = dictionary
             .emplace(key, BlurObject(MakeBlur(*originalSprite, blurSize, blurIterations), blurSize, blurIterations,
                                      originalSprite.get()))
             .first;
  } else if (BlurObject& entry = it->second; entry.sprite && !entry.Exists()) {
    // A refused sprite (no copy) is not tried again.
    entry.sprite = MakeBlur(*originalSprite, blurSize, blurIterations);
  }
  return it->second.sprite ? it->second.sprite : originalSprite;
}

void BlurManager::DropExpired() {
  std::erase_if(dictionary, [](const auto& entry) { return !entry.second.origin; });
}
