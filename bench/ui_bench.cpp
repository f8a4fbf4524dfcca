// CPU time of the interface on the headless context: drawing a menu of 40 labelled buttons
// in steady frames (no glyphs rendered again), and routing the pointer across it.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

#include "allocation_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/graphics.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

constexpr int kButtons = 40;

// Builds the menu; false (and the benchmark skipped) without a context or a font.
bool BuildMenu(benchmark::State& state, std::vector<Text*>& labels) {
  if (!GraphicsDevice::InitHeadless(1280, 720)) {
    state.SkipWithError("no headless OpenGL context");
    return false;
  }
  auto font = Font::LoadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (!font) {
    state.SkipWithError("no DejaVu Sans font");
    return false;
  }
  UISystem::Install();
  auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  for (int i = 0; i < kButtons; ++i) {
    auto* go = GameObject::Create("Button");
    go->transform()->SetParent(canvas->transform(), false);
    auto* rt = RectTransform::Of(go);
    // Buttons stand in four columns 320 apart and ten rows 70 apart, both more than their 300 by
    // 60 size, so none overlaps another. Button 0 gets (160, 40), and button 39 gets (160 + 3 *
    // 320, 40 + 9 * 70) = (1120, 670).
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {160.0f + (i % 4) * 320, 40.0f + (i / 4) * 70};
    rt->sizeDelta = {300, 60};
    go->AddComponent<Image>();
    go->AddComponent<Button>();
    auto* label = GameObject::Create("Label");
    label->transform()->SetParent(go->transform(), false);
    RectTransform::Of(label)->Stretch();
    auto* text = label->AddComponent<Text>();
    text->font = font;
    // The number makes each label's text different, and the accented letters and Spanish marks
    // take the text beyond ASCII.
    text->text = "Bouton numéro " + std::to_string(i) + " ¿sí?";
    text->fontSize = 24;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::black();
    // These are borrowed pointers to components in the world, so callers must finish with them
    // before World::Clear.
    labels.push_back(text);
  }
  return true;
}

void MenuFrame(benchmark::State& state) {
  std::vector<Text*> labels;
  if (!BuildMenu(state, labels)) return;
  Graphics::RenderFrame();  // the first frame renders the glyphs
  {
    bench::AllocationCheck check(state, false);
    for (auto _ : state) {
      Graphics::RenderFrame();
      // Waits until the GL commands are done, so an iteration's time includes the drawing and not
      // just its submission.
      glFinish();
    }
  }
  int renders = 0;
  for (Text* t : labels) renders += t->renderCount();
  // With 40 labels drawn once each the sum is 40, and 40 / 40 gives 1. A higher figure means
  // glyphs were rendered again in steady frames.
  state.counters["glyphRendersPerText"] = static_cast<double>(renders) / kButtons;  // stays 1
  World::Clear();
}
BENCHMARK(MenuFrame)->Unit(benchmark::kMicrosecond);

void PointerAcrossMenu(benchmark::State& state) {
  std::vector<Text*> labels;
  if (!BuildMenu(state, labels)) return;
  EventSystem* es = EventSystem::current();
  UIInputFrame frame;
  // One pointer entry is reused for the whole run, and the loop rewrites just its position and
  // held state.
  frame.pointers.push_back({-1, {0, 0}, false});
  int step = 0;
  bench::AllocationCheck check(state, false);
  for (auto _ : state) {
    // Moves 37 pixels across and 23 along the other axis per step, wrapping at the screen size.
    // Step 35 gives 1295 % 1280 = 15 and 805 % 720 = 85.
    frame.pointers[0].position = {static_cast<float>(step * 37 % 1280), static_cast<float>(step * 23 % 720)};
    // Held for steps 0 to 3 and released for 4 to 7, so presses and releases are both part of the
    // measured work.
    frame.pointers[0].held = step % 8 < 4;
    es->Process(frame);
    ++step;
  }
  World::Clear();
}
BENCHMARK(PointerAcrossMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
