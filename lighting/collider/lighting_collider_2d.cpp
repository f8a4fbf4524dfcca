/*
 * Keeps the list of light-blocking colliders, finds those near a light and has lights redraw when
 * a collider changes. OnEnable lists a collider and puts it in a spatial grid; a transform change
 * marks it stale there and wakes its frame hooks, so that CheckMovement drops the old geometry,
 * forces the lights and files the new reach. Near refiles stale colliders, then searches the grid
 * or repeats its last answer. Code that places or removes a collider must raise gridVersion, or
 * Near could repeat an outdated list.
 */
#include "lighting/collider/lighting_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/daylighting/day_lighting_shadow.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/source/light_collision_2d.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

engine::Vector2 Position2D(const engine::Transform& t) {
  const engine::Vector3 p = t.position();
  return {p.x, p.y};
}

float PlaneDistance(engine::Vector2 a, const engine::Transform& b) {
  return engine::Vector2::Distance(a, Position2D(b));
}

// The enabled colliders by where they reach, for the passes' walks; cells of 8 units, reaches
// filed 2 units wider (as the renderers' boxes), a reach over 256 cells (a mesh's) is returned
// by every look.
engine::SpatialGrid<LightingCollider2D>& Grid() {
  static engine::SpatialGrid<LightingCollider2D> grid(8, 2, 256, 1 << 14);
  return grid;
}

unsigned long long enablings = 0;
unsigned long long gridVersion = 0;  // grows with every change of the grid's contents

}  // namespace

LightingCollider2D::LightingCollider2D() { shape.SetLightingCollider2D(this); }

LightingCollider2D::~LightingCollider2D() {
  // The grid holds bare pointers, so a collider still filed must be taken out before its memory
  // goes.
  if (!placement_.placed) return;
  Grid().Remove(this, placement_);
  ++gridVersion;
}

std::vector<LightingCollider2D*>& LightingCollider2D::Registry() {
  static std::vector<LightingCollider2D*> list;
  return list;
}

const std::vector<LightingCollider2D*>& LightingCollider2D::GetList() { return Registry(); }

const std::vector<LightingCollider2D*>& LightingCollider2D::Near(engine::Vector2 centre, float halfSide) {
  // Must run before the version is compared: refiling goes through File, which raises gridVersion
  // and so rules out the remembered answer.
  Grid().RefileStale([](LightingCollider2D* c) { c->File(c->Position2D(), c->shape.GetFrustumDistance(*c->transform())); });
  // A redraw's passes ask again and again for the same square.
  static std::vector<LightingCollider2D*> near;
  static const std::vector<LightingCollider2D*>* last = nullptr;
  static engine::Vector2 lastCentre;
  static float lastHalfSide = 0;
  static unsigned long long lastVersion = ~0ull;
  if (last && lastVersion == gridVersion && lastCentre.x == centre.x && lastCentre.y == centre.y &&
      lastHalfSide == halfSide)
    return *last;
  // A little wider, so that rounding leaves out nothing a pass's own test keeps.
  const float side = halfSide + 1e-3f * (1 + std::fabs(halfSide) + std::fabs(centre.x) + std::fabs(centre.y));
  // For a half side of 15 about (10, -5) the side is 15 + 0.001 × 31 = 15.031.
  last = &Grid().Near(centre.x - side, centre.y - side, centre.x + side, centre.y + side, Registry(), near,
                      [](const LightingCollider2D* a, const LightingCollider2D* b) {
                        // Ordering by enabling number gives the same order as GetList().
                        return a->enabledOrder_ < b->enabledOrder_;
                      });
  lastVersion = gridVersion;
  lastCentre = centre;
  lastHalfSide = halfSide;
  return *last;
}

const std::vector<LightingCollider2D*>& LightingCollider2D::Near(const LightingSource2D& light) {
  // A light of size 10 searches a half side of 15. The collider's own bounding distance is already
  // in its filed box, so together they cover the limit of InReachOf.
  return Near(::Position2D(*light.transform()), 1.5f * std::fabs(light.lightSize));
}

const std::vector<LightingCollider2D*>& LightingCollider2D::Near(const LightingBuffer2D& buffer) {
  // Static, so that the returned reference outlives the call.
  static const std::vector<LightingCollider2D*> none;
  const LightingSource2D* light = buffer.lightSource.get();
  return light ? Near(*light) : none;
}

void LightingCollider2D::File(engine::Vector2 position, float reach) {
  if (!placement_.placed) return;  // switched off: in no list
  // Without the absolute value a negative reach would swap the box's lower and upper bounds.
  const float r = std::fabs(reach);
  Grid().Place(this, placement_, position.x - r, position.y - r, position.x + r, position.y + r);
  ++gridVersion;
}

void LightingCollider2D::TransformChanged() {
  // Nothing is measured here, so many changes between two searches cost a single refiling.
  // gridVersion rises when Near refiles the collider.
  Grid().MarkStale(this, placement_);
  WakeFrameHooks();
}

engine::Vector2 LightingCollider2D::Position2D() const { return ::Position2D(*transform()); }

void LightingCollider2D::SetUpShapeRenderer(VirtualSpriteRenderer& record) const {
  const engine::SpriteRenderer* renderer = spriteRenderer.get();
  record.sprite = shape.originalSprite;
  record.flipX = renderer && renderer->flipX;
  record.flipY = renderer && renderer->flipY;
}

const Polygon2DPtrList* LightingCollider2D::WorldPolygons() {
  // A record of its own, so this call leaves the shared one in LightingBufferBase as it is.
  VirtualSpriteRenderer record;
  SetUpShapeRenderer(record);
  return shape.GetPolygons_World_ColliderType(*transform(), &record);
}

const Pair2DListList* LightingCollider2D::WorldPairs() {
  VirtualSpriteRenderer record;
  SetUpShapeRenderer(record);
  return shape.GetPolygons_Pair_World_ColliderType(*transform(), &record);
}

bool LightingCollider2D::isVisibleForLight(const LightingBuffer2D& buffer) {
  const LightingSource2D* light = buffer.lightSource.get();
  if (!light) return false;
  const bool inReach = InReachOf(*light);
  // Counted per test, so an object turned away by several passes adds one each time.
  if (!inReach) ++LightingDebug::culled;
  return inReach;
}

bool LightingCollider2D::InReachOf(const LightingSource2D& light) {
  const float distance = PlaneDistance(Position2D(), *light.transform());
  // A bounding distance of 2 and a light size of 10 give a limit of 17.
  const float limit = shape.GetFrustumDistance(*transform()) + light.lightSize * 1.5f;
  return distance <= limit;
}

bool LightingCollider2D::OverlapsBuffer(const LightingBuffer2D& buffer) {
  const LightingSource2D* light = buffer.lightSource.get();
  if (!light) return false;
  const engine::Vector2 p = Position2D(), l = ::Position2D(*light->transform());
  const float reach = light->lightSize + shape.GetFrustumDistance(*transform());
  // Tested on each axis alone: with a light size of 10 and a bounding distance of 2, an object 12
  // away on both axes still overlaps.
  return std::fabs(p.x - l.x) <= reach && std::fabs(p.y - l.y) <= reach;
}

bool LightingCollider2D::Reaches(const LightingBuffer2D& buffer) {
  // The reach test comes first and runs even when the plan skips nothing, so its misses are
  // counted; a miss of the square alone is not.
  return isVisibleForLight(buffer) && (!LightingBufferPlan::Current().skipOutside || OverlapsBuffer(buffer));
}

bool LightingCollider2D::InCamera(const engine::Camera& camera) {
  const float distance = PlaneDistance(Position2D(), *camera.transform());
  return distance < 2 * std::fabs(camera.orthographicSize) + shape.GetFrustumDistance(*transform());
}

bool LightingCollider2D::DrawOrNot(const LightingSource2D& light) const {
  const int collision = static_cast<int>(lightingCollisionLayer), mask = static_cast<int>(lightingMaskLayer);
  for (int i = 0, n = static_cast<int>(light.layerSetting.size()); i < n; ++i) {
    const auto& layer = light.layerSetting[i];
    // An empty slot is passed over but keeps its index, since i is compared with the object's
    // layer numbers.
    if (!layer) continue;
    switch (layer->type) {
      case LightingLayerType::MaskOnly:
        if (i == mask) return true;
        break;
      case LightingLayerType::ShadowOnly:
        if (i == collision) return true;
        break;
      case LightingLayerType::Default:
        if (i == collision || i == mask) return true;
        break;
    }
  }
  return false;
}

void LightingCollider2D::Initialize() {
  movement.Reset();
  movement.moved = true;
  shape.ResetLocal();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  // Without a renderer the shape keeps the sprite it had.
  if (spriteRenderer) shape.originalSprite = spriteRenderer->sprite;
  meshRenderer = GetComponent<engine::MeshRenderer>();
  meshFilter = GetComponent<engine::MeshFilter>();
  skinnedMeshRenderer = GetComponent<engine::SkinnedMeshRenderer>();
  WakeFrameHooks();
}

DayLightingShadowHeight* LightingCollider2D::GetDayLightingShadow(float sunDirection) {
  const int whole = DayLightingShadowShape::WholeHeight(height);
  if (!dayLightingShadow || dayLightingShadow->height != whole) {
    dayLightingShadow.reset();
    // The first call without a sprite still goes on to RequestShape, and later ones stop here. A
    // call that finds a sprite clears the flag, so a later loss is passed on once again.
    if (!shape.originalSprite && daySpriteMissingSaid_) return nullptr;
    daySpriteMissingSaid_ = !shape.originalSprite;
    const auto dayShape = DayLightingShadowShape::RequestShape(shape.originalSprite);
    if (!dayShape) return nullptr;
    dayLightingShadow = dayShape->RequestHeight(whole);
  }
  dayLightingShadow->Update(sunDirection);
  return dayLightingShadow.get();
}

void LightingCollider2D::CollisionEvent(const LightCollision2D& collision) {
  for (const auto& handler : collisionEvents)
    if (handler) handler(collision);
}

void LightingCollider2D::OnEnable() {
  Registry().push_back(this);
  enabledOrder_ = ++enablings;
  // Its reach is measured when first looked for (or checked), as the passes did.
  Grid().PlaceAlways(this, placement_);
  Grid().MarkStale(this, placement_);
  ++gridVersion;
  // Remembered so that OnDisable stops watching the very transform that was watched here.
  watched_ = transform();
  watched_->Watch(this);
  Initialize();
}

void LightingCollider2D::OnDisable() {
  std::erase(Registry(), this);
  Grid().Remove(this, placement_);
  ++gridVersion;
  if (watched_) watched_->Unwatch(this);
  watched_ = nullptr;
  const float reach = shape.GetFrustumDistanceSet();
  ForceLightsNear(Position2D(), reach, false);
  // The object may have moved since its last check, so lights around the last checked placement
  // are forced too. Passing false includes lights whose layers do not show the object.
  if (placed_) ForceLightsNear(lastPosition_, lastReach_, false);
  placed_ = false;
}

void LightingCollider2D::Update() { CheckMovement(); }

// The same check as in Update, so a move made between the two phases is still noticed in this
// frame.
void LightingCollider2D::LateUpdate() { CheckMovement(); }

void LightingCollider2D::CheckMovement() {
  movement.Update(*this);
  if (!movement.moved) {  // the common case, kept cheap: no timer
    // Only a transform change wakes a resting collider by itself. One that also compares its
    // sprite renderer must keep checking, or a new sprite would go unnoticed.
    if (!LightingColliderMovement::ComparesRenderer(*this)) RestFrameHooks();
    return;
  }
  LightingDebug::Timer timer;
  shape.ResetWorld();
  dayLightingShadow.reset();
  const float reach = shape.GetFrustumDistance(*transform());
  const engine::Vector2 position = Position2D();
  // The lights that showed the object where it was must drop its shadow there too.
  ForceLightsNear(position, reach, true);
  // The first check has no old placement. For a move from (0, 0) to (20, 0) with a reach of 1,
  // lights of size 5 at (3, 0) and (18, 0) both redraw, while one at (10, 0) does not.
  if (placed_) ForceLightsNear(lastPosition_, lastReach_, true);
  placed_ = true;
  lastPosition_ = position;
  lastReach_ = reach;
  // Files the reach just measured, so searches find the collider at its new place.
  File(position, reach);
}

void LightingCollider2D::ForceLightsNear(engine::Vector2 point, float reach, bool onlyDrawn) const {
  for (LightingSource2D* light : LightingSource2D::GetList()) {
    if (onlyDrawn && !DrawOrNot(*light)) continue;
    if (PlaneDistance(point, *light->transform()) < reach + light->lightSize) light->movement.ForceUpdate();
  }
}

void LightingCollider2D::OnBecameVisible() {
  // This call has to arrive while the collider is off, which ReceivesVisibilityWhileOff asks for.
  // Testing enabled() first leaves one that is already on alone.
  if (disableWhenInvisible && !enabled()) SetEnabled(true);
}

void LightingCollider2D::OnBecameInvisible() {
  if (disableWhenInvisible && enabled()) SetEnabled(false);
}
