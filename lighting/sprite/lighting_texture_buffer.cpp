#include "lighting/sprite/lighting_texture_buffer.h"

void LightingTextureBuffer::Draw(engine::Camera*, Vector2D, float) {}
