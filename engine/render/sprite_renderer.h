#pragma once
#include <cstddef>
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
  // The sprite drawn. It reads as the sprite's shared pointer; giving the renderer another
  // sprite tells the cameras that its box changed.
  class SpriteSlot {
   public:
    explicit SpriteSlot(SpriteRenderer& owner) : owner_(owner) {}
    SpriteSlot(const SpriteSlot&) = delete;
    SpriteSlot& operator=(const SpriteSlot& other) { return *this = other.sprite_; }
    SpriteSlot& operator=(std::shared_ptr<Sprite> sprite);
    operator const std::shared_ptr<Sprite>&() const { return sprite_; }
    Sprite* get() const { return sprite_.get(); }
    Sprite* operator->() const { return sprite_.get(); }
    Sprite& operator*() const { return *sprite_; }
    explicit operator bool() const { return sprite_ != nullptr; }
    bool operator==(const std::shared_ptr<Sprite>& other) const { return sprite_ == other; }
    bool operator==(std::nullptr_t) const { return sprite_ == nullptr; }

   private:
    SpriteRenderer& owner_;
    std::shared_ptr<Sprite> sprite_;
  };

  SpriteRenderer();

  SpriteSlot sprite{*this};
  Color color = Color::white();
  // Mirror the sprite about its pivot.
  bool flipX = false;
  bool flipY = false;

  Bounds bounds() const override;
  void Submit(RenderQueue& queue) override;
  // The shared "Sprites/Default" material new sprite renderers start with.
  static std::shared_ptr<Material> DefaultMaterial();

 protected:
  bool boundsFollowTransform() const override { return true; }

 private:
  // The world bounds last computed, for the transform version and sprite they came from: every
  // camera asks every renderer each frame, and most of them stand still.
  mutable Bounds cachedBounds_;
  mutable unsigned long long cachedVersion_ = ~0ull;
  mutable int cachedSprite_ = 0;
};

}  // namespace engine
