#pragma once

class BufferShadowRenderer;
class LightingBuffer2D;
class LightingCollider2D;
struct LayerSetting;

// The per-light passes of a light-blocking object. Both run inside an open immediate triangle
// batch and skip objects out of the light's reach.
struct LightingBufferCollider {
  // The object's shadow through the shadow pass (penumbra wedges and fills).
  static void Shadow(LightingBuffer2D& buffer, LightingCollider2D& id, float lightSizeSquared, float z);
  // The object's mask triangles on the fill texel; black for Invisible, dimmed below the light
  // with InvisibleBellow.
  static void Mask(LightingBuffer2D& buffer, LightingCollider2D& id, const LayerSetting& layerSetting, float z);
  // The scriptable pipeline's variant: the object's shadow appended to the buffer's shadow mesh.
  struct LWRP {
    static void Shadow(LightingBuffer2D& buffer, LightingCollider2D& id, float z, BufferShadowRenderer& shadowRenderer);
  };
  // The brightness the mask is drawn with.
  static float MaskBrightness(const LightingCollider2D& id, const LayerSetting& layerSetting, double offsetY);
};
