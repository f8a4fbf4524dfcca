#pragma once

namespace engine {
class Material;
}
class LightingBuffer2D;
class LightingCollider2D;

// The sprite mask of a light-blocking object in a light buffer.
struct LightingBufferSprite {
  struct WithAtlas {
    // From the atlas's white-mask copy inside the open batch; without a copy yet the object is
    // queued on the buffer and drawn on its own later.
    static void Mask(LightingBuffer2D& buffer, LightingCollider2D& id, float z);
  };
  struct WithoutAtlas {
    // The object's own sprite, drawn on its own with material.
    static void Mask(LightingBuffer2D& buffer, LightingCollider2D& id, engine::Material& material, float z);
  };
};
