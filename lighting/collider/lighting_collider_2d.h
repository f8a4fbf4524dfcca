#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/spatial_grid.h"
#include "engine/core/transform.h"
#include "engine/core/vector.h"
#include "lighting/collider/lighting_collider_movement.h"
#include "lighting/collider/lighting_collider_shape.h"
#include "lighting/collider/lighting_mask_mode.h"
#include "lighting/geometry/virtual_sprite_renderer.h"
#include "lighting/source/layer_setting.h"

namespace engine {
class Camera;
class MeshFilter;
class MeshRenderer;
class SkinnedMeshRenderer;
class SpriteRenderer;
}  // namespace engine
class DayLightingShadowHeight;
class LightingBuffer2D;
class LightingSource2D;
struct LightCollision2D;

// Makes its object cast shadows into the lights and be masked in them. Enabled colliders are
// listed in enabling order; a collider that moves (or is switched off) asks the lights within
// its reach to redraw. A collider found standing still rests out of the frame's walks until its
// transform (or one above it) changes, unless its shape follows its sprite renderer.
class LightingCollider2D : public engine::Behaviour, private engine::TransformWatcher {
 public:
  using CollisionHandler = std::function<void(const LightCollision2D&)>;

  LightingLayer lightingMaskLayer = LightingLayer::Layer1;
  LightingLayer lightingCollisionLayer = LightingLayer::Layer1;
  LightingMaskMode maskMode = LightingMaskMode::Visible;
  bool generateDayMask = false;
  bool dayHeight = false;
  float height = 1;
  bool ambientOcclusion = false;
  bool smoothOcclusionEdges = false;
  float occlusionSize = 1;
  bool disableWhenInvisible = false;  // switched off while no camera sees the object

  LightingColliderShape shape;
  LightingColliderMovement movement;
  std::vector<CollisionHandler> collisionEvents;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::MeshFilter> meshFilter;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
  // The day shadow of the current sprite and height, dropped when the object moves.
  std::shared_ptr<DayLightingShadowHeight> dayLightingShadow;

  LightingCollider2D();
  ~LightingCollider2D() override;

  static const std::vector<LightingCollider2D*>& GetList();
  // Those of GetList() whose reach (the bounding distance about their position) may meet the
  // square of half side halfSide about centre, in the same order; maybe a few more, and all of
  // them when most are near. Valid until a call for another square, or after a collider moved,
  // was switched on or off (a walk over it changes no collider).
  static const std::vector<LightingCollider2D*>& Near(engine::Vector2 centre, float halfSide);
  // Those that may draw into the buffer: within d + 1.5 × lightSize of its light, the farthest
  // any pass or event looks; none without a light.
  static const std::vector<LightingCollider2D*>& Near(const LightingBuffer2D& buffer);
  static const std::vector<LightingCollider2D*>& Near(const LightingSource2D& light);

  // Within d + 1.5 × lightSize of the buffer's light (d: the bounding distance); a miss is
  // counted in LightingDebug::culled.
  bool isVisibleForLight(const LightingBuffer2D& buffer);
  // The same test for any light, counting nothing.
  bool InReachOf(const LightingSource2D& light);
  // Whether the object (its bounding circle) overlaps the buffer's square. Shadows fall away
  // from the light, so an object outside the square draws nothing into it.
  bool OverlapsBuffer(const LightingBuffer2D& buffer);
  // Whether the passes draw the object into the buffer: visible for its light and, where the
  // redraw's plan leaves out what lies beside the square, overlapping it.
  bool Reaches(const LightingBuffer2D& buffer);
  // Strictly within 2 × |orthographic size| + d of the camera.
  bool InCamera(const engine::Camera& camera);
  // Whether a layer of the light casts this object's shadow or draws its mask (by array index).
  bool DrawOrNot(const LightingSource2D& light) const;
  // The day shadow of the current sprite at the whole part of height, brought up to date for
  // the sun direction (degrees); none without a sprite (said once until the sprite changes).
  DayLightingShadowHeight* GetDayLightingShadow(float sunDirection);
  // Re-reads the object: a fresh placement check (in this frame's walks), new local geometry,
  // its renderers.
  void Initialize();

  void AddEvent(CollisionHandler handler) { collisionEvents.push_back(std::move(handler)); }
  void CollisionEvent(const LightCollision2D& collision);

  engine::Vector2 Position2D() const;
  // Fills a drawing record with the sprite and the flips the shape is seen with.
  void SetUpShapeRenderer(VirtualSpriteRenderer& record) const;
  // The shape's world polygons and edge lists at the current placement; none for other types.
  const Polygon2DPtrList* WorldPolygons();
  const Pair2DListList* WorldPairs();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  bool ReceivesVisibilityWhileOff() const override { return disableWhenInvisible; }

 private:
  static std::vector<LightingCollider2D*>& Registry();
  void TransformChanged() override;
  // Files the reach about the position where Near looks for it.
  void File(engine::Vector2 position, float reach);
  // The change check of one frame phase: a move drops the world geometry and redraws the lights
  // within reach of the old or the new placement.
  void CheckMovement();
  // Forces a redraw of every light within reach (d + lightSize) of point.
  void ForceLightsNear(engine::Vector2 point, float reach, bool onlyDrawn) const;

  bool daySpriteMissingSaid_ = false;
  engine::Transform* watched_ = nullptr;  // the transform told of changes
  bool placed_ = false;  // lastPosition_ and lastReach_ hold a checked placement
  engine::Vector2 lastPosition_{0, 0};
  float lastReach_ = 0;
  unsigned long long enabledOrder_ = 0;  // when it was last enabled: GetList()'s order
  engine::SpatialGrid<LightingCollider2D>::Placement placement_;
};
