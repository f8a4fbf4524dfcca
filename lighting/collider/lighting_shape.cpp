/*
 * Invalidates one source's geometry; a local reset also drops the world data derived from it and
 * re-enables a failed mask mesh.
 */
#include "lighting/collider/lighting_shape.h"

void LightingShape::ResetWorld() {
  polygons_world_pair.reset();
  polygons_world.reset();
  mesh_vertices.reset();
}

void LightingShape::ResetLocal() {
  polygons_local.reset();
  mesh_vertices.reset();
  mesh.reset();
  meshFailed = false;
  polygons_world_pair.reset();
  polygons_world.reset();
  meshDistance = -1;
}
