#include "lighting/sprite/lighting_sprite_buffer.h"

void LightingSpriteBuffer::Draw(engine::Camera*, Vector2D, float) {}
