#include "lighting/pipeline/buffer_shadow_renderer.h"

#include "engine/render/mesh.h"

void BufferShadowRenderer::Export(engine::Mesh& mesh) {
  mesh.Clear();
  mesh.SetVertices(verticesList);
  mesh.SetUVs(uvList);
  mesh.SetTriangles(trianglesList);
  verticesList.clear();
  uvList.clear();
  trianglesList.clear();
  triangleCount = 0;
}
