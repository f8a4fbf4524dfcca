/*
 * Stores one blur result with its parameters and tells whether it can still be shown.
 */
#include "lighting/blur/blur_object.h"

#include <utility>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

BlurObject::BlurObject(std::shared_ptr<engine::Sprite> image, int size, int iterations, const engine::Sprite* source)
    : sprite(std::move(image)), blurSize(size), blurIterations(iterations), origin(source) {}

bool BlurObject::Exists() const {
  const engine::Sprite* s = engine::Ref<const engine::Sprite>(sprite.get()).get();
  // The texture is tested separately, as it can be destroyed while the sprite object remains.
  return s && s->texture() && !s->texture()->destroyed();
}
