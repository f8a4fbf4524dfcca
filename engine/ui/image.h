#pragma once
#include <memory>

#include "engine/ui/graphic.h"

namespace engine {

class Sprite;

// A sprite stretched over its rectangle, tinted by its colour; a plain colour fill without a
// sprite. With preserveAspect the sprite keeps its proportions: it shrinks to fit the
// rectangle along one side, placed by the rectangle's pivot.
class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;

  // The screen rectangle the picture covers now.
  Rect DrawRect();
  void Draw() override;
};

}  // namespace engine
