/*
 * Remembers the slot of the last material tinted only, so alternating between two materials looks
 * it up at each switch.
 */
#include "lighting/sprite/tint_color.h"

#include "engine/core/object.h"
#include "engine/render/material.h"

void SetTintColor(engine::Material& material, const engine::Color& tint) {
  static engine::Ref<engine::Material> resolved;
  static int slot = 0;
  if (resolved.get() != &material) {
    slot = material.ColorSlot("_TintColor");
    resolved = &material;
  }
  material.SetColorAt(slot, tint);
}
