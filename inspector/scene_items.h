#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"

struct ImDrawList;
namespace engine {
class Camera;
}

// The scene's parts the inspector lists, picks and outlines: the lights, the casters, the
// lit tile maps and the lit sprites, each in its registry's order.
struct SceneItem {
  enum class Kind { Light, Caster, TileMap, LitSprite };
  Kind kind = Kind::Light;
  engine::Ref<engine::Behaviour> component;

  bool operator==(const SceneItem& o) const { return kind == o.kind && component == o.component; }
};

const char* KindName(SceneItem::Kind kind);

// Every enabled lighting component of the kinds above, lights first (replaces `out`).
void CollectSceneItems(std::vector<SceneItem>& out);

// The item nearest to a world point: lights, casters and lit sprites by their object's place;
// a tile map by its cells' rectangle (0 inside) plus one unit, so that what stands on a map is
// picked before the map under it. None for an empty list.
const SceneItem* NearestItem(const std::vector<SceneItem>& items, engine::Vector2 world);

// Outlines the item on the screen (ImGui's pixels, y down): a light's reach as a circle and its
// buffer square, a caster's shadow polygons, a map's cells' rectangle, a lit sprite's extent.
void DrawOutline(ImDrawList& list, const SceneItem& item, const engine::Camera& camera, float screenHeight);
