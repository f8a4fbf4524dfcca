/*
 * Narrows each point to float and sends it as one vertex to the batch the caller has open.
 */
#include "lighting/graphics/max2d.h"

#include "engine/render/gl.h"

void Max2D::Vertex3(const Vector2D& p, float z) {
  engine::GL::Vertex3(static_cast<float>(p.x), static_cast<float>(p.y), z);
}
