#pragma once
#include <map>
#include <memory>
#include <tuple>

#include "lighting/blur/blur_object.h"

namespace engine {
class Sprite;
}

// Blurred copies of sprites, made once per source sprite and parameter set (two lit sprites
// sharing a picture with other blur sizes keep a copy each), and made again when the copy was
// destroyed.
class BlurManager {
 public:
  // The source sprite's instance id (ids are never reused), blur size, blur iterations.
  using Key = std::tuple<int, int, int>;
  static inline std::map<Key, BlurObject> dictionary;

  // The white blurred copy of the sprite; none (with an error line) for none. A sprite the
  // blur refuses (see LinearBlur::Blur) is answered with itself, and asked again only with
  // other parameters.
  static std::shared_ptr<engine::Sprite> RequestSprite(const std::shared_ptr<engine::Sprite>& originalSprite,
                                                       int blurSize, int blurIterations);

 private:
  // Drops the entries whose source sprite is gone.
  static void DropExpired();
};
