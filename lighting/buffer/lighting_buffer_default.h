#pragma once
#include "lighting/buffer/lighting_buffer_layer.h"

// The default order of one layer: all shadows of the layer, then all masks.
class LightingBufferDefault : public LightingBufferLayer {
 public:
  static void Draw(LightingBuffer2D& buffer, const LayerSetting& layer);

  // One batch for shadows and atlas masks; sprites not yet on the atlas drawn afterwards.
  class WithAtlas {
   public:
    static void Draw(LightingBuffer2D& buffer, const LayerSetting& layer);
  };

  class WithoutAtlas {
   public:
    static void Draw(LightingBuffer2D& buffer, const LayerSetting& layer);
    static void Shadows(LightingBuffer2D& buffer, const LayerSetting& layer);
    static void Mask(LightingBuffer2D& buffer, const LayerSetting& layer);
  };
};
