#pragma once
#include <memory>
#include <vector>

#include "lighting/collider/mesh_vertices.h"
#include "lighting/geometry/pair2d.h"
#include "lighting/geometry/polygon2d.h"

using Pair2DListList = std::vector<Pair2DList>;

// The caches of one geometry source of a light-blocking object. A none (null) current list
// must be rebuilt; the *_cache lists are the last ones built, rewritten in place when the
// structure still matches, so a moving object allocates nothing. The edge lists share the
// point objects of the world polygons they were made from: rewriting a polygon moves its edges.
class LightingShape {
 public:
  std::shared_ptr<Pair2DListList> polygons_world_pair;
  std::shared_ptr<Pair2DListList> polygons_world_pair_cache;
  std::shared_ptr<Polygon2DPtrList> polygons_world;
  std::shared_ptr<Polygon2DPtrList> polygons_world_cache;
  std::shared_ptr<Polygon2DPtrList> polygons_local;
  std::shared_ptr<MeshVertices> mesh_vertices;
  std::shared_ptr<MeshVertices> mesh_vertices_cache;
  float meshDistance = -1;  // local bounding distance; negative = not computed
  std::shared_ptr<MeshObject> mesh;  // mask mesh in local space
  bool meshFailed = false;           // the mask mesh could not be made; not tried again
  bool edgeCollider2D = false;       // open chains: the last point does not join the first

  // Drops the current world data; the caches stay.
  void ResetWorld();
  // Drops the local data (and the current world data); the caches stay.
  void ResetLocal();
};
