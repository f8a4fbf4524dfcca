#pragma once
#include <memory>

#include "engine/core/color.h"

namespace engine {
class Material;
class Sprite;
class SpriteRenderer;
}  // namespace engine

// A detached copy of what a sprite renderer shows, used as a drawing record.
class VirtualSpriteRenderer {
 public:
  std::shared_ptr<engine::Sprite> sprite;
  engine::Color color = engine::Color::white();
  std::shared_ptr<engine::Material> material;
  bool flipX = false;
  bool flipY = false;

  VirtualSpriteRenderer() = default;
  explicit VirtualSpriteRenderer(const engine::SpriteRenderer& spriteRenderer) { Set(spriteRenderer); }

  void Set(const engine::SpriteRenderer& spriteRenderer);
};
