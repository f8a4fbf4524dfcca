#pragma once

class LightingSource2D;
class LightingMeshRenderer;

// The pool of additive light quads, one per additive light, under "MeshRenderer Manager".
class MeshRendererManager {
 public:
  // A quad for the light, or none when the pool has none to give. The pool is not built yet:
  // it gives none, and no additive quad is drawn.
  static LightingMeshRenderer* Pull(LightingSource2D* light);
};

// One additive light quad of the pool.
class LightingMeshRenderer {
 public:
  // Places the quad on the light, textured with its buffer and tinted with its colour.
  void UpdateAsLightSource(LightingSource2D* light);
};
