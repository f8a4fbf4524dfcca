/*
 * Registers one overlay callback, at most once however often Install is called, that draws the
 * root canvases in sorted order so later ones cover earlier ones.
 */
#include "engine/ui/ui_system.h"

#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

void UISystem::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Graphics::AddOverlay([] { DrawCanvases(); });
}

void UISystem::DrawCanvases() {
  for (Canvas* canvas : Canvas::SortedRootCanvases()) canvas->ForEachGraphic([](Graphic* g) { g->Draw(); });
}

}  // namespace engine
