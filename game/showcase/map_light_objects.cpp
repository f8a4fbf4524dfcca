/*
 * Builds lights and lit sprites from the objects of a map's visible object layers. For each object
 * Build settles the class with ClassOf, has Place create a game object at the right spot, and
 * passes that with one property reader to MakeLight or MakeLitSprite. These set a component's
 * fields from the object's properties, leaving defaults where nothing usable is given. WarnUnknown
 * has to come last, once the component's properties have all been asked for.
 */
#include "game/showcase/map_light_objects.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/tilemap/tile.h"
#include "engine/tilemap/tiled/tiled_map.h"
#include "engine/tilemap/tiled/tiled_map_object.h"
#include "engine/tilemap/tiled/tiled_property_reader.h"
#include "engine/tilemap/tiled/tiled_tilemap_builder.h"
#include "game/gameplay/light_flicker.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"

using engine::GameObject;
using engine::Vector2;
using engine::tiled::TiledLayer;
using engine::tiled::TiledMap;
using engine::tiled::TiledPropertyReader;
using engine::tiled::TiledShape;
using engine::tiled::TiledTileAssets;

namespace {

// Bounds for what a map may ask: the first for alphas and, with either sign, the ends of the
// flicker range; the second for light sizes and the mask effect distance.
constexpr float kMaxAlpha = 16;
constexpr float kMaxSize = 1000;

// The class the object goes by: its own, else (a tile object) its tile's.
std::string ClassOf(const TiledMap& map, const TiledShape& object) {
  // Without a tile there is nowhere else to look, so the object's own class is returned even when
  // empty. Build makes nothing for an empty class.
  if (!object.type.empty() || object.gid == 0) return object.type;
  const auto* set = map.TileSetFor(object.gid);
  // An object's gid carries its flips in the high bits. They are masked off before the
  // subtraction, so a mirrored tile 105 in a set starting at 101 still gives id 4.
  const auto* tile = set ? set->FindTile(static_cast<int>((object.gid & engine::tiled::kTiledGidMask) - set->firstGid))
                         : nullptr;
  return tile ? tile->type : std::string();
}

// The point the object stands for, in map pixels: a point's or a polygon's position, the centre
// of a rectangle's, an ellipse's or a tile object's outline.
Vector2 Anchor(const TiledShape& object) {
  if (object.kind != TiledShape::Kind::Rectangle && object.kind != TiledShape::Kind::Ellipse) return object.position;
  // Falling back to the position here also keeps the division below from dividing by zero.
  if (object.points.empty()) return object.position;
  Vector2 sum;
  for (Vector2 p : object.points) sum += p;
  // The mean of the corners is the middle: (0, 0), (32, 0), (32, 16) and (0, 16) give (16, 8).
  const float n = static_cast<float>(object.points.size());
  return {sum.x / n, sum.y / n};
}

// Creates the bare game object that the light or sprite is then added to. `kind` serves only to
// name objects without a name of their own, such as "Light 12" for id 12. `ppu` is the pixels per
// unit by which map pixels become local units.
GameObject* Place(GameObject* parent, const TiledMap& map, const TiledLayer& layer, const TiledShape& object,
                  float ppu, const char* kind) {
  GameObject* go = GameObject::Create(object.name.empty() ? std::string(kind) + " " + std::to_string(object.id) : object.name);
  go->transform()->SetParent(parent->transform(), false);
  const Vector2 at = engine::tiled::TiledTilemapBuilder::ObjectPointToLocal(map, layer, Anchor(object), ppu);
  go->transform()->SetLocalPosition({at.x, at.y, 0});
  // The editor turns clockwise with y down; the engine counter-clockwise with y up.
  if (object.rotation != 0) go->transform()->SetLocalEulerAngles({0, 0, -object.rotation});
  auto* marker = go->AddComponent<engine::tiled::TiledMapObject>();
  marker->mapFile = map.path;
  marker->objectId = object.id;
  return go;
}

// Gathers the layer properties into one fresh LayerSetting; those left out keep that struct's
// defaults.
void ReadLayer(TiledPropertyReader& r, LightingSource2D& light) {
  LayerSetting layer;
  bool given = r.Read("lightingLayer", layer.layerID, {"Layer1", "Layer2", "Layer3", "Layer4", "Layer5", "Layer6"});
  // Joined with |= because || would skip the remaining reads after the first success, and their
  // values would be lost.
  given |= r.Read("layerType", layer.type, {"Default", "ShadowOnly", "MaskOnly"});
  given |= r.Read("renderingOrder", layer.renderingOrder, {"Default", "DistanceToLight", "YAxis"});
  given |= r.Read("layerEffect", layer.effect, {"Default", "InvisibleBellow"});
  given |= r.Read("maskEffectDistance", layer.maskEffectDistance, 0, kMaxSize);
  // One property is enough to replace the light's whole list with this single layer. With none
  // given, the component's own list stays as it was.
  if (given) light.layerSetting = {layer};
}

// A flicker when the object gives a rate above 0, its offsets seeded by the object, so that
// lights side by side flicker apart. Its range without a rate does nothing, and says so.
void ReadFlicker(TiledPropertyReader& r, GameObject* go, int objectId) {
  // Never attached to anything; it only lends its range, so a map that gives one end keeps the
  // default for the other.
  LightFlicker defaults;
  float rate = 0, lo = defaults.flickerRangeMin, hi = defaults.flickerRangeMax;
  // The read stands before the comparison, so `rate` is already filled in when it is tested. A
  // rate of exactly 0 is accepted by the reader but means no flicker.
  const bool rated = r.Read("flickerRate", rate, 0, 120) && rate > 0;
  // Both ends are read, so each bad one gets its warning.
  const bool readLo = r.Read("flickerRangeMin", lo, -kMaxAlpha, kMaxAlpha);
  const bool readHi = r.Read("flickerRangeMax", hi, -kMaxAlpha, kMaxAlpha);
  const bool ranged = readLo || readHi;
  if (!rated) {
    if (ranged) engine::Debug::LogWarning(r.Where() + " gives a flicker range but no flickerRate above 0; it does not flicker");
    return;
  }
  auto* flicker = go->AddComponent<LightFlicker>();
  flicker->flickersPerSecond = rate;
  flicker->flickerRangeMin = lo;
  flicker->flickerRangeMax = hi;
  flicker->Seed(static_cast<unsigned>(objectId));
}

// Each Read writes straight into the field it is given, and the pair of numbers after a field is
// the range accepted. A new property needs its own Read here, or it will be reported as unknown.
LightingSource2D* MakeLight(GameObject* go, TiledPropertyReader& r, int objectId) {
  auto* light = go->AddComponent<LightingSource2D>();
  r.Read("lightColor", light->lightColor);
  // Read after lightColor into the same field, so "color" wins when an object gives both.
  r.Read("color", light->lightColor);
  r.Read("lightAlpha", light->lightAlpha, 0, kMaxAlpha);
  r.Read("lightSize", light->lightSize, 0.01f, kMaxSize);
  r.Read("lightCoreSize", light->lightCoreSize, 0, kMaxSize);
  r.Read("textureSize", light->textureSize, {"px2048", "px1024", "px512", "px256", "px128"});
  r.Read("enableCollisions", light->enableCollisions);
  r.Read("rotationEnabled", light->rotationEnabled);
  r.Read("additive", light->additive);
  r.Read("additive_alpha", light->additive_alpha, 0, kMaxAlpha);
  r.Read("whenInsideCollider", light->whenInsideCollider, {"DrawAbove", "DrawInside"});
  r.Read("disableWhenInvisible", light->disableWhenInvisible);
  r.Read("spriteFlipX", light->spriteFlipX);
  r.Read("spriteFlipY", light->spriteFlipY);
  r.Read("sortingOrder", light->sortingOrder, -32768, 32767);
  r.Read("sortingLayer", light->sortingLayer);
  r.Read("occlusionSize", light->occlusionSize, 0, 180);
  ReadLayer(r, *light);
  ReadFlicker(r, go, objectId);
  return light;
}

// The tile's picture as a sprite centred on the object, scaled from the tile's size to the
// object's, mirrored by the object's flips.
LightingSpriteRenderer2D* MakeLitSprite(GameObject* go, TiledPropertyReader& r, const TiledMap& map,
                                        const TiledShape& object, const TiledTileAssets& assets) {
  const auto* tile = assets.Find(object.gid);
  const auto* set = map.TileSetFor(object.gid);
  // Checked before the component is added: without a picture the placed object gets no renderer,
  // and Build leaves it out of its list.
  if (tile == nullptr || !(*tile)->sprite || set == nullptr) return nullptr;
  const engine::Sprite& picture = *(*tile)->sprite;
  auto* lit = go->AddComponent<LightingSpriteRenderer2D>();
  // A new sprite over the same part of the texture, with its pivot in the middle, because Place
  // put the object at the centre of its outline. The tile's own pivot could shift the picture.
  lit->sprite = engine::Sprite::Create(picture.texture(), picture.rect(), {0.5f, 0.5f}, assets.pixelsPerUnit);
  // An object 64 by 32 pixels showing a 32 by 32 tile gets the scale (2, 1). If either side is
  // zero, the default scale stays.
  if (object.width > 0 && object.height > 0)
    lit->offsetScale = {object.width / static_cast<float>(set->tileWidth), object.height / static_cast<float>(set->tileHeight)};
  // The flips must be set before the reads below, so that flipX and flipY given as properties
  // override them.
  const auto cell = engine::tiled::TiledCell::Decode(object.gid);
  lit->flipX = cell.flipHorizontal;
  lit->flipY = cell.flipVertical;
  r.Read("color", lit->color);
  r.Read("alpha", lit->alpha, 0, kMaxAlpha);
  r.Read("type", lit->type, {"Particle", "WhiteMask", "BlackMask"});
  r.Read("flipX", lit->flipX);
  r.Read("flipY", lit->flipY);
  r.Read("offsetRotation", lit->offsetRotation, -3600, 3600);
  r.Read("blurSize", lit->blurSize, 1, 32);
  r.Read("blurIterations", lit->blurIterations, 1, 8);
  r.Read("applyBlur", lit->applyBlur);
  r.Read("applyAdditive", lit->applyAdditive);
  r.Read("applyTransformRotation", lit->applyTransformRotation);
  r.Read("sortingOrder", lit->sortingOrder, -32768, 32767);
  r.Read("sortingLayer", lit->sortingLayer);
  return lit;
}

}  // namespace

// The returned lists hold plain pointers to components on objects under `parent`; they must not be
// used after those objects are destroyed.
MapLightObjects MapLightObjects::Build(GameObject* parent, const TiledMap& map, const TiledTileAssets& assets) {
  MapLightObjects made;
  int count = 0;
  for (const TiledLayer& layer : map.layers) {
    if (layer.kind != TiledLayer::Kind::Objects || !layer.visible) continue;
    for (const TiledShape& object : layer.objects) {
      const std::string kind = ClassOf(map, object);
      // Hidden objects and other classes are dropped before the count, so they use up none of the
      // limit.
      if ((kind != "light" && kind != "litSprite") || !object.visible) continue;
      // Objects 1 to 256 pass; number 257 gives the warning and later ones are skipped silently. A
      // litSprite refused below has already been counted.
      if (++count > kMaxObjects) {
        if (count == kMaxObjects + 1)
          engine::Debug::LogWarning("Tiled map " + map.path.string() + ": more than " + std::to_string(kMaxObjects) +
                                    " lights and lit sprites among its objects; the rest are not made");
        continue;
      }
      TiledPropertyReader reader(map.path, object.id, object.properties);
      // Tested before Place, so that a refused object leaves no empty game object behind.
      if (kind == "litSprite" && object.gid == 0) {
        engine::Debug::LogWarning(reader.Where() + " of class litSprite is no tile object; it has no picture to show");
        continue;
      }
      GameObject* go = Place(parent, map, layer, object, assets.pixelsPerUnit, kind == "light" ? "Light" : "Lit Sprite");
      if (kind == "light") {
        made.lights.push_back(MakeLight(go, reader, object.id));
      } else if (LightingSpriteRenderer2D* lit = MakeLitSprite(go, reader, map, object, assets)) {
        made.litSprites.push_back(lit);
      }
      reader.WarnUnknown();
    }
  }
  return made;
}
