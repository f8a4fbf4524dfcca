#include "lighting/daylighting/day_lighting.h"

void DayLighting::Draw(engine::Camera*, Vector2D, float) {}
