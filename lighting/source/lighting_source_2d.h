#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "lighting/geometry/polygon2d.h"
#include "lighting/geometry/vector2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/source/layer_setting.h"
#include "lighting/source/light_collision_2d.h"
#include "lighting/source/lighting_source_2d_movement.h"

namespace engine {
class Camera;
class Sprite;
}  // namespace engine
class LightingBuffer2D;
class LightingCollider2D;

enum class WhenInsideCollider { DrawAbove = 0, DrawInside = 1 };
enum class LightSprite { Default = 0, Custom = 1 };

// A point light. It holds a square light buffer (lightSize units on each side of it) while a
// served camera sees it, and redraws that buffer only when it moved, turned, changed size or
// sprite; colour and alpha are applied each frame where the buffer is drawn.
class LightingSource2D : public engine::Behaviour {
 public:
  engine::Color lightColor{0.5f, 0.5f, 0.5f, 1};  // red, green and blue tint; alpha unused
  float lightAlpha = 1;                            // drawn with alpha lightAlpha * 0.5
  float lightSize = 5;                             // reach, and the half-size of the buffer square
  float lightCoreSize = 0.5f;
  LightingSourceTextureSize textureSize = LightingSourceTextureSize::px1024;
  bool enableCollisions = true;  // off: the buffer shows the light sprite only
  bool rotationEnabled = false;  // turn the light sprite with the object
  bool eventHandling = false;    // send collision events to the colliders it reaches
  bool additive = false;
  float additive_alpha = 0.25f;
  WhenInsideCollider whenInsideCollider = WhenInsideCollider::DrawAbove;
  bool disableWhenInvisible = false;  // switched off and on with its object's visibility
  LightSprite lightSprite = LightSprite::Default;
  std::shared_ptr<engine::Sprite> sprite;
  bool spriteFlipX = false;
  bool spriteFlipY = false;
  // The lighting layers drawn into the buffer, in order. An empty entry becomes a default
  // layer when the light starts.
  std::vector<std::optional<LayerSetting>> layerSetting{std::nullopt};
  bool inScreen = false;  // holds a buffer because a served camera sees it
  engine::Ref<LightingBuffer2D> buffer;
  int sortingOrder = 0;
  std::string sortingLayer;
  // Colliders reached at the last event update.
  std::vector<engine::Ref<LightingCollider2D>> lightignEventCache;
  LightingSource2DMovement movement;
  float occlusionSize = 15;  // degrees

  static const std::vector<LightingSource2D*>& GetList();

  // "Sprites/gfx_light", loaded again when the cache is empty or its texture is gone.
  static std::shared_ptr<engine::Sprite> GetDefaultSprite();
  // The light's sprite; one without a texture is replaced by the default sprite.
  const std::shared_ptr<engine::Sprite>& GetSprite();

  // Strict: the plane distance is below 2 * the camera's orthographic size + lightSize.
  bool InCamera(const engine::Camera* camera) const;
  // InCamera for any camera the lighting manager serves.
  bool InAnyCamera() const;
  // Takes a buffer of this light's resolution from the pool into `buffer`.
  void GetBuffer();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  bool ReceivesVisibilityWhileOff() const override { return disableWhenInvisible; }

  static inline std::shared_ptr<engine::Sprite> defaultSprite;
  // Scratch of the event test.
  static inline Vector2D vA, vB, vC, vD;
  static inline Polygon2D eventPoly;

 private:
  static std::vector<LightingSource2D*>& Registry();
  void UpdateBuffer(bool disableEngine);
  void Redraw(bool disableEngine);
  void ReleaseBuffer();
};
