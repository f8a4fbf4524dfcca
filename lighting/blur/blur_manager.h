#pragma once
#include <memory>
#include <unordered_map>

#include "lighting/blur/blur_object.h"

namespace engine {
class Sprite;
}

// Blurred copies of sprites, made once per source sprite and parameter set, and made again
// when the parameters change or the copy was destroyed.
class BlurManager {
 public:
  // Entries by the source sprite's instance id (ids are never reused).
  static inline std::unordered_map<int, BlurObject> dictionary;

  // The white blurred copy of the sprite; none (with an error line) for none. A sprite the
  // blur refuses (see LinearBlur::Blur) is answered with itself, and asked again only with
  // other parameters.
  static std::shared_ptr<engine::Sprite> RequestSprite(const std::shared_ptr<engine::Sprite>& originalSprite,
                                                       int blurSize, int blurIterations);

 private:
  // Drops the entries whose source sprite is gone.
  static void DropExpired();
};
