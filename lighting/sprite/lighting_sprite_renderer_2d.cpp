/*
 * Keeps the list of enabled lit sprites and works out, for each one, which sprite is drawn, how
 * large and how turned, and whether a camera reaches it. Enabling and disabling edit the shared
 * list that GetList exposes. Size, drawing record and additive quad all take their sprite from
 * GetSprite, so a blurred copy changes them together. Each Update refreshes the record first, then
 * hands the sprite to the additive renderer pool if applyAdditive is set.
 */
#include "lighting/sprite/lighting_sprite_renderer_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "lighting/blur/blur_manager.h"
#include "lighting/pipeline/mesh_renderer_manager.h"

// A function-local static is built on the first call, so the list exists however early a sprite is
// enabled.
std::vector<LightingSpriteRenderer2D*>& LightingSpriteRenderer2D::Registry() {
  static std::vector<LightingSpriteRenderer2D*> list;
  return list;
}

const std::vector<LightingSpriteRenderer2D*>& LightingSpriteRenderer2D::GetList() { return Registry(); }

void LightingSpriteRenderer2D::OnEnable() { Registry().push_back(this); }
// Entries are raw pointers, so a disabled sprite must leave the list; the others keep their order.
void LightingSpriteRenderer2D::OnDisable() { std::erase(Registry(), this); }

engine::SpriteRenderer* LightingSpriteRenderer2D::GetSpriteRenderer() {
  // Only a found component is kept: while there is none, each call searches again.
  if (!spriteRendererComponent) spriteRendererComponent = GetComponent<engine::SpriteRenderer>();
  return spriteRendererComponent.get();
}

std::shared_ptr<engine::Sprite> LightingSpriteRenderer2D::GetSpriteOrigin() {
  if (spriteMode == SpriteMode::Custom) return sprite;
  const engine::SpriteRenderer* renderer = GetSpriteRenderer();
  if (!renderer) return nullptr;
  return renderer->sprite;
}

std::shared_ptr<engine::Sprite> LightingSpriteRenderer2D::GetSprite() {
  std::shared_ptr<engine::Sprite> origin = GetSpriteOrigin();
  if (!origin || !applyBlur) return origin;
  std::shared_ptr<engine::Sprite> blurred = BlurManager::RequestSprite(origin, blurSize, blurIterations);
  return blurred ? blurred : origin;
}

float LightingSpriteRenderer2D::GetSize() {
  const std::shared_ptr<engine::Sprite> drawn = GetSprite();
  if (!drawn) return 0;
  const engine::Rect rect = drawn->rect();
  const float p = drawn->pixelsPerUnit();
  const engine::Vector3 scale = transform()->lossyScale();
  // A 100 × 100 pixel sprite at 100 pixels per unit and scale 2 gives 1 per axis, so about 1.41.
  return engine::Vector2{offsetScale.x * rect.width / (2 * p) * scale.x, offsetScale.y * rect.height / (2 * p) * scale.y}
      .magnitude();
}

bool LightingSpriteRenderer2D::InCamera(const engine::Camera* camera) {
  return InCamera(camera, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

bool LightingSpriteRenderer2D::InCamera(const engine::Camera* camera, float W, float H) {
  if (!camera || !(H > 0)) return false;  // no screen to see anything on
  const float reach = 1.25f * camera->orthographicSize;
  const engine::Vector3 a = transform()->position(), b = camera->transform()->position();
  const float distance = engine::Vector2{a.x - b.x, a.y - b.y}.magnitude();
  // A circle test: the geometric mean of the view's half-height and half-width, each grown by a
  // quarter, plus twice the sprite's half-diagonal. Orthographic size 4 on a 16:9 screen gives
  // about 6.67 before the sprite's share.
  return distance < std::sqrt(reach * reach * W / H) + 2 * GetSize();
}

float LightingSpriteRenderer2D::GetRotation() const {
  return applyTransformRotation ? offsetRotation + transform()->eulerAngles().z : offsetRotation;
}

engine::Vector2 LightingSpriteRenderer2D::GetScale() const {
  const engine::Vector3 scale = transform()->lossyScale();
  return {scale.x * offsetScale.x, scale.y * offsetScale.y};
}

void LightingSpriteRenderer2D::UpdateSpriteRenderer() {
  spriteRenderer.flipX = flipX;
  spriteRenderer.flipY = flipY;
  spriteRenderer.sprite = GetSprite();
  spriteRenderer.color = color;
}

bool LightingSpriteRenderer2D::GetAdditiveQuad(AdditiveQuad& quad) {
  // Refreshed here too, so the quad is current even when asked for outside Update.
  UpdateSpriteRenderer();
  const engine::Vector3 p = transform()->position();
  const auto placed = LightingGraphics::SpriteQuad(spriteRenderer, {p.x + offsetPosition.x, p.y + offsetPosition.y},
                                                   GetScale(), GetRotation());
  if (!placed) return false;
  quad.position = {placed->centre.x, placed->centre.y, p.z - 0.1f};
  quad.rotation = GetRotation();
  quad.halfSize = placed->halfExtent;
  quad.uv = LightingGraphics::uvRect;
  quad.texture = spriteRenderer.sprite->texture();
  // The tint's alpha comes from the alpha field; color.a is not used.
  quad.tint = {color.r, color.g, color.b, alpha};
  return true;
}

void LightingSpriteRenderer2D::DrawMesh() {
  if (!applyAdditive) return;
  // When the pool returns no renderer, nothing is updated in this call.
  if (LightingMeshRenderer* renderer = MeshRendererManager::Pull(this)) renderer->UpdateAsLightSprite(this);
}

void LightingSpriteRenderer2D::Update() {
  UpdateSpriteRenderer();
  DrawMesh();
}
