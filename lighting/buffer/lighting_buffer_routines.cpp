#include "lighting/buffer/lighting_buffer_routines.h"

const std::vector<LightingTilemapCollider2D*>& LightingBufferRoutines::Tilemaps::GetList() {
  static const std::vector<LightingTilemapCollider2D*> none;
  return list ? list() : none;
}
