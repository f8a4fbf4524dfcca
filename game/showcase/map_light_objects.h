#pragma once
#include <vector>

namespace engine {
class GameObject;
namespace tiled {
struct TiledMap;
struct TiledTileAssets;
}  // namespace tiled
}  // namespace engine
class LightingSource2D;
class LightingSpriteRenderer2D;

// The lights a map's object layers ask for, by the objects' class ("type" in older files):
//
// - "light": a LightingSource2D at a point object's point, or at the centre of a rectangle,
//   ellipse or tile object (at the position of a polygon or polyline), turned with the object.
//   Its fields come from the object's custom properties, by their code names:
//     color (or lightColor)  color   #AARRGGBB / #RRGGBB; the alpha is not used
//     lightAlpha             float   0 to 16
//     lightSize              float   0.01 to 1000 (world units; a cell is 1 wide)
//     lightCoreSize          float   0 to 1000
//     textureSize            string  px2048, px1024, px512, px256, px128 (or int 0 to 4)
//     enableCollisions, rotationEnabled, additive, disableWhenInvisible, spriteFlipX,
//     spriteFlipY            bool
//     additive_alpha         float   0 to 16
//     whenInsideCollider     string  DrawAbove, DrawInside
//     sortingOrder           int;  sortingLayer  string
//     occlusionSize          float   0 to 180 (degrees)
//     lightingLayer          string  Layer1 to Layer6, with layerType (Default, ShadowOnly,
//                                    MaskOnly), renderingOrder (Default, DistanceToLight, YAxis),
//                                    layerEffect (Default, InvisibleBellow) and
//                                    maskEffectDistance (float 0 to 1000): its one layer
//     flickerRate            float   0 to 120 flickers a second; above 0 a LightFlicker, with
//                                    flickerRangeMin and flickerRangeMax (float -16 to 16)
// - "litSprite", on a tile object: a LightingSpriteRenderer2D showing the object's tile picture
//   at the object's place, size, turn and flips, with: color (color), alpha (float 0 to 16),
//   type (Particle, WhiteMask, BlackMask), flipX, flipY, applyBlur, applyAdditive,
//   applyTransformRotation (bool), blurSize (int 1 to 32), blurIterations (int 1 to 8),
//   offsetRotation (float degrees), sortingOrder (int), sortingLayer (string).
//
// A property left out keeps the component's default. One of the wrong type, out of range or
// unknown is one warning naming the file, the object's id and the property, and that field
// keeps its default. Hidden objects and objects of hidden layers make nothing. At most
// kMaxObjects are made, one warning telling of the rest. Each object made is named after its
// map object and carries a TiledMapObject with the map's file and the object's id.
struct MapLightObjects {
  static constexpr int kMaxObjects = 256;

  std::vector<LightingSource2D*> lights;
  std::vector<LightingSpriteRenderer2D*> litSprites;

  bool empty() const { return lights.empty() && litSprites.empty(); }

  // Makes them under `parent` (in the map's local space, as TiledTilemapBuilder places it, at
  // the pixels per unit of `assets`, whose tiles give the lit sprites their pictures).
  static MapLightObjects Build(engine::GameObject* parent, const engine::tiled::TiledMap& map,
                               const engine::tiled::TiledTileAssets& assets);
};
