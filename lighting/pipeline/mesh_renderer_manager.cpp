#include "lighting/pipeline/mesh_renderer_manager.h"

LightingMeshRenderer* MeshRendererManager::Pull(LightingSource2D*) { return nullptr; }

void LightingMeshRenderer::UpdateAsLightSource(LightingSource2D*) {}
