#pragma once
#include <map>
#include <memory>
#include <vector>

#include "lighting/collider/mesh_vertices.h"
#include "lighting/geometry/double_pair2d.h"
#include "lighting/geometry/polygon2d.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine
class CustomPhysicsShape;

// The day shadow of one sprite at one whole height, in the sprite's local units: per outline
// of the sprite, the convex hull of the outline and the outline pushed by the height along the
// sun direction, with its corners (for the soft edge) and its triangles (for the fill).
// Generated again only when the sun direction changes.
class DayLightingShadowHeight {
 public:
  explicit DayLightingShadowHeight(int height) : height(height) {}

  const int height;
  std::shared_ptr<CustomPhysicsShape> customPhysicsShape;
  float sunDirection = 0;  // degrees, of the last generation
  std::weak_ptr<engine::Sprite> originalSprite;
  Polygon2DPtrList polygons;
  std::vector<DoublePair2DList> polygonsPairs;
  std::vector<std::shared_ptr<MeshObject>> meshes;
  std::vector<Vector2D> meshVertices;  // every mesh's vertices, mesh after mesh
  std::vector<int> meshTriangles;      // three indices into meshVertices per triangle

  // Generates the shadow for a sun direction in degrees, unless it was made for exactly that.
  void Update(float direction);
  const std::shared_ptr<CustomPhysicsShape>& GetPhysicsShape();
  void SetOriginalSprite(const std::shared_ptr<engine::Sprite>& sprite);

 private:
  bool generated_ = false;
};

// The day shadows of one sprite, one per whole height.
class DayLightingShadowShape {
 public:
  explicit DayLightingShadowShape(const std::shared_ptr<engine::Sprite>& sprite);

  std::weak_ptr<engine::Sprite> sprite;
  std::weak_ptr<engine::Texture2D> texture;  // the sprite's texture when the shape was made
  std::map<int, std::shared_ptr<DayLightingShadowHeight>> dictionary_heights;

  // The shape of a sprite, kept while the sprite and its texture live; none (with an
  // information line) for no sprite.
  static std::shared_ptr<DayLightingShadowShape> RequestShape(const std::shared_ptr<engine::Sprite>& sprite);
  // The shadow at a whole height, made on first request.
  const std::shared_ptr<DayLightingShadowHeight>& RequestHeight(int height);
  // Every cached shape dropped (tests, a new assets root).
  static void Clear();

  // The whole height a day shadow of `height` units uses: truncated, after clamping to
  // [0, kMaxHeight] (NaN reads as 0).
  static int WholeHeight(float height);
  static constexpr float kMaxHeight = 10000;
};
