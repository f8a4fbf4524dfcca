#pragma once
#include "engine/core/color.h"

namespace engine {
class Material;
}

// Sets a material's "_TintColor"; its slot is looked up once per material, not at every draw.
void SetTintColor(engine::Material& material, const engine::Color& tint);
