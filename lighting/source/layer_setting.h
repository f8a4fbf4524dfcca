#pragma once

enum class LightingLayer { Layer1 = 0, Layer2 = 1, Layer3 = 2, Layer4 = 3, Layer5 = 4, Layer6 = 5 };
enum class LightingLayerType { Default = 0, ShadowOnly = 1, MaskOnly = 2 };
enum class LightingLayerOrder { Default = 0, DistanceToLight = 1, YAxis = 2 };
enum class LightingLayerEffect { Default = 0, InvisibleBellow = 1 };

// One lighting layer of a light: which layer, what it draws, in which order, with which mask effect.
struct LayerSetting {
  LightingLayer layerID = LightingLayer::Layer1;
  LightingLayerType type = LightingLayerType::Default;
  LightingLayerOrder renderingOrder = LightingLayerOrder::Default;
  LightingLayerEffect effect = LightingLayerEffect::Default;
  float maskEffectDistance = 1;

  int GetLayerID() const {
    const int id = static_cast<int>(layerID);
    return id < 0 ? -1 : id;
  }
};
