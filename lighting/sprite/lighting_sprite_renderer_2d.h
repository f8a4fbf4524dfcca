#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"
#include "lighting/geometry/virtual_sprite_renderer.h"
#include "lighting/graphics/lighting_graphics.h"

namespace engine {
class Camera;
class Sprite;
class SpriteRenderer;
class Texture2D;
}  // namespace engine

// A sprite drawn as light into the light map of every camera that sees it: a glow or a beam
// tinted with its colour (Particle), or a plain white or black stamp that brightens or darkens
// the light map (WhiteMask, BlackMask). It can also be shown additively in the scene through
// the additive renderer pool.
class LightingSpriteRenderer2D : public engine::Behaviour {
 public:
  enum class Type { Particle = 0, WhiteMask = 1, BlackMask = 2 };
  enum class SpriteMode { Custom = 0, SpriteRenderer = 1 };

  Type type = Type::Particle;
  SpriteMode spriteMode = SpriteMode::Custom;
  std::shared_ptr<engine::Sprite> sprite;  // the sprite of Custom mode
  engine::Color color{0.5f, 0.5f, 0.5f, 1};  // the Particle tint (red, green, blue)
  float alpha = 1;                           // the alpha of that tint
  bool flipX = false;
  bool flipY = false;
  engine::Vector2 offsetPosition{0, 0};  // added to the object's position
  engine::Vector2 offsetScale{1, 1};     // multiplied into the object's world scale
  float offsetRotation = 0;              // degrees
  int blurSize = 1;
  int blurIterations = 1;
  bool applyBlur = false;      // draw a blurred copy of the sprite
  bool applyAdditive = false;  // also show the sprite additively in the scene
  int sortingOrder = 0;        // of that additive quad
  std::string sortingLayer;    // of that additive quad
  bool applyTransformRotation = true;  // add the object's z rotation to offsetRotation
  VirtualSpriteRenderer spriteRenderer;  // the drawing record, refreshed every frame
  engine::Ref<engine::SpriteRenderer> spriteRendererComponent;

  // Enabled lit sprites, in enabling order.
  static const std::vector<LightingSpriteRenderer2D*>& GetList();

  // The object's sprite renderer, looked up once.
  engine::SpriteRenderer* GetSpriteRenderer();
  // The sprite of Custom mode, or the sprite renderer's in SpriteRenderer mode.
  std::shared_ptr<engine::Sprite> GetSpriteOrigin();
  // The origin, or its blurred copy with applyBlur (the origin while no copy can be made).
  std::shared_ptr<engine::Sprite> GetSprite();
  // The drawn sprite's half-diagonal in world units.
  float GetSize();
  // Whether the camera's view, widened by the sprite, reaches the object. False while the
  // screen has no height (a minimised window).
  bool InCamera(const engine::Camera* camera);
  // The same for a screen of W × H pixels.
  bool InCamera(const engine::Camera* camera, float W, float H);

  // The rotation drawn, in degrees: offsetRotation, plus the object's z rotation when
  // applyTransformRotation is set.
  float GetRotation() const;
  // The world scale drawn: the object's world scale times offsetScale.
  engine::Vector2 GetScale() const;

  // Where the additive quad goes so that it covers exactly what the sprite stamps into the
  // light map: the quad (-1, -1)..(1, 1) scaled by halfSize (negative when flipped), turned by
  // rotation degrees about z and moved to position; uv is the sprite's rectangle in texture
  // coordinates (left, bottom, right, top), texture the drawn sprite's texture and tint the
  // additive "_TintColor". False when there is no sprite to show.
  struct AdditiveQuad {
    engine::Vector3 position;
    float rotation = 0;
    engine::Vector2 halfSize;
    LightingGraphics::UVRect uv;
    std::shared_ptr<engine::Texture2D> texture;
    engine::Color tint;
  };
  bool GetAdditiveQuad(AdditiveQuad& quad);

  // Takes this sprite's quad from the additive renderer pool and updates it (applyAdditive).
  void DrawMesh();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static std::vector<LightingSpriteRenderer2D*>& Registry();
  // Copies the flips, the current sprite and the colour into spriteRenderer.
  void UpdateSpriteRenderer();
};
