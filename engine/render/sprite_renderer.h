#pragma once
#include <memory>

#include "engine/core/color.h"
#include "engine/render/renderer.h"

namespace engine {

class Sprite;

// Draws a sprite at its object's transform: the sprite's pivot sits at the object's position.
// Its material defaults to a shared "Sprites/Default"; the sprite's texture is sampled whatever
// the material's main texture, and `color` is the vertex colour.
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer();

  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  // Mirror the sprite about its pivot.
  bool flipX = false;
  bool flipY = false;

  Bounds bounds() const override;
  void Submit(RenderQueue& queue) override;
  // The shared "Sprites/Default" material new sprite renderers start with.
  static std::shared_ptr<Material> DefaultMaterial();

 private:
  // The world bounds last computed, for the transform version and sprite they came from: every
  // camera asks every renderer each frame, and most of them stand still.
  mutable Bounds cachedBounds_;
  mutable unsigned long long cachedVersion_ = ~0ull;
  mutable int cachedSprite_ = 0;
};

}  // namespace engine
