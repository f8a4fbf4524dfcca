/*
 * Turns the shadow geometry collected for one redraw into the mesh that gets drawn, then empties
 * the lists for the next collection.
 */
#include "lighting/pipeline/buffer_shadow_renderer.h"

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/manager/lighting_material.h"

BufferShadowRenderer::BufferShadowRenderer() : mesh(std::make_shared<engine::Mesh>()) {}

void BufferShadowRenderer::Export() {
  if (verticesList.empty()) {
    mesh->Clear();
    triangleCount = 0;
  } else {
    mesh->SetVertices(verticesList);
    mesh->SetUVs(uvList);
    mesh->SetTriangles(trianglesList);
  }
  LightingManager2DMaterials& materials = LightingManager2D::Get()->materials;
  engine::MeshRenderer* renderer = GetMeshRenderer();
  engine::MeshFilter* filter = GetMeshFilter();
  // The order of the tests matters: atlasMaterial is dereferenced only after GetAtlasMaterial()
  // has given a material.
  if (renderer && materials.GetAtlasMaterial() && renderer->sharedMaterial != materials.atlasMaterial->material)
    renderer->sharedMaterial = materials.atlasMaterial->material;
  if (filter && filter->sharedMesh != mesh) filter->sharedMesh = mesh;
  verticesList.clear();
  uvList.clear();
  trianglesList.clear();
  // Must return to 0 together with verticesList, or the next triangles would index past the new
  // vertices.
  triangleCount = 0;
}
