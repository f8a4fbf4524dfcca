/*
 * An empty drawing step: both arguments are ignored and no vertex is emitted.
 */
#include "lighting/occlusion/lighting_occlusion_collider.h"

void LightingOcclusionCollider::Draw(Vector2D, float) {}
