#pragma once
#include <memory>

#include "engine/core/object.h"

namespace engine {
class Sprite;
}

// One cached blur: the blurred copy of a source sprite and the parameters it was made with.
class BlurObject {
 public:
  // The blurred sprite (it owns its texture); none when the source was refused.
  std::shared_ptr<engine::Sprite> sprite;
  int blurSize = 0;
  int blurIterations = 0;
  // The source sprite, read as none once it is gone (the entry is then dropped).
  engine::Ref<const engine::Sprite> origin;

  BlurObject(std::shared_ptr<engine::Sprite> image, int size, int iterations, const engine::Sprite* source);

  // Whether the blurred sprite and its texture still exist.
  bool Exists() const;
};
