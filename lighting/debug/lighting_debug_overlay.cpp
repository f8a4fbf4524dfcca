/*
 * Draws a panel of lighting statistics over the screen: a column of names, then each value for the
 * last whole frame and in total. Showing it registers a draw callback with the engine's graphics;
 * each draw first works out the layout, which renders the texts again only when the screen height
 * calls for another pixel size. The names are one texture, while the numbers are formatted anew on
 * each draw and assembled from a strip of digit images. The hook, the texts and the material live
 * in one shared state, and the thumbnails are drawn after the panel.
 */
#include "lighting/debug/lighting_debug_overlay.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/text_texture.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/debug/lighting_debug_thumbnails.h"

using engine::Color;
using engine::GL;
using engine::Rect;
using engine::Texture2D;

namespace {

// Every character a formatted number can show must be here; others leave a blank. The order fixes
// the indices, and index 0, the digit 0, also gives the blank's width.
constexpr char kGlyphs[] = "0123456789.-";
constexpr int kGlyphCount = sizeof(kGlyphs) - 1;
// Counters, atlas time, CPU time, frames; one heading line above them.
constexpr int kValueRows = LightingDebug::counterCount + 3;
// Must equal the number of lines in NameColumn, because the row height is the name texture's
// height divided by it. With 21 counters there are 24 value rows and 25 rows in all.
constexpr int kRows = kValueRows + 1;
constexpr Color kPanel{0, 0, 0, 0.7f};
constexpr Color kNames{0.85f, 0.9f, 1, 1};
constexpr Color kValues{1, 0.9f, 0.5f, 1};

// The rendered texts of one pixel size: the name column, and every digit side by side in one
// strip so that all numbers draw as one batch.
struct Texts {
  int pixelSize = 0;
  engine::TextTexture names;
  std::shared_ptr<Texture2D> namesTexture;
  std::shared_ptr<Texture2D> strip;
  int glyphX[kGlyphCount] = {};
  int glyphWidth[kGlyphCount] = {};
  int space = 0;
  float rowHeight = 0;
};

struct State {
  // The overlay's handle, with 0 meaning hidden, so a handle from AddOverlay has to be nonzero.
  int hook = 0;
  Texts texts;
  std::unique_ptr<engine::Material> material;
};
State& S() {
  static State state;
  return state;
}

// The last three lines must keep the order FormatRow uses for the rows after the counters, or
// values appear beside the wrong names.
const std::string& NameColumn() {
  static const std::string names = [] {
    std::string s = "Lighting (last frame / total)";
    for (const auto& c : LightingDebug::counters) s += std::string("\n") + c.name;
    return s + "\natlasTimer (ms)\nlighting CPU (ms)\nframes";
  }();
  return names;
}

// Renders the texts once per pixel size; false without a font.
bool Prepare(Texts& t, int pixelSize) {
  auto font = engine::Font::Default();
  if (!font) return false;
  if (t.pixelSize == pixelSize && t.strip && t.namesTexture) return true;
  t.pixelSize = pixelSize;
  t.namesTexture = t.names.Update(NameColumn(), font, pixelSize, {});
  // One cache per glyph: a cache renders into its own texture, again and again.
  engine::TextTexture glyph[kGlyphCount];
  std::shared_ptr<Texture2D> glyphs[kGlyphCount];
  int width = 0, height = 1;
  for (int i = 0; i < kGlyphCount; ++i) {
    // A placeholder, so the pointer is never null. A glyph that renders to nothing keeps width 0
    // and is left out of the strip.
    glyphs[i] = std::make_shared<Texture2D>(1, 1);
    if (const auto& g = glyph[i].Update(std::string(1, kGlyphs[i]), font, pixelSize, {})) {
      glyphs[i] = g;
      t.glyphX[i] = width;
      t.glyphWidth[i] = g->width();
      // One column is left between neighbours: widths 8 and 5 put the first three glyphs at 0, 9
      // and 15.
      width += g->width() + 1;
      height = std::max(height, g->height());
    }
  }
  t.space = t.glyphWidth[0];
  t.strip = std::make_shared<Texture2D>(std::max(1, width), height);
  // Needs the finished strip size, hence a second pass. The vertical offset lines up the glyphs'
  // top edges, whatever their heights.
  for (int i = 0; i < kGlyphCount; ++i)
    if (t.glyphWidth[i] > 0)
      t.strip->SetPixels32(t.glyphX[i], height - glyphs[i]->height(), glyphs[i]->width(), glyphs[i]->height(),
                           glyphs[i]->GetPixels32().data());
  t.strip->filterMode = engine::FilterMode::Point;
  t.strip->Apply();
  t.rowHeight = t.namesTexture ? static_cast<float>(t.namesTexture->height()) / kRows : 0;
  return t.namesTexture && t.rowHeight > 0;
}

int GlyphIndex(char c) {
  for (int i = 0; i < kGlyphCount; ++i)
    if (kGlyphs[i] == c) return i;
  return -1;
}

// Must advance exactly as EmitNumber does, or right alignment drifts. With digits 8 wide and a
// point 3 wide, "12.5" measures 9 + 9 + 4 + 9 = 31.
int TextWidth(const Texts& t, const char* s) {
  int w = 0;
  for (; *s; ++s) {
    int g = GlyphIndex(*s);
    w += g < 0 ? t.space : t.glyphWidth[g] + 1;
  }
  return w;
}

// Emits the glyph quads of s, right-aligned at x, into the open quad batch.
void EmitNumber(const Texts& t, const char* s, float right, float top) {
  const float sw = static_cast<float>(t.strip->width()), sh = static_cast<float>(t.strip->height());
  float x = right - static_cast<float>(TextWidth(t, s));
  for (; *s; ++s) {
    int g = GlyphIndex(*s);
    if (g < 0) {
      x += static_cast<float>(t.space);
      continue;
    }
    const float w = static_cast<float>(t.glyphWidth[g]);
    const float u0 = static_cast<float>(t.glyphX[g]) / sw, u1 = (static_cast<float>(t.glyphX[g]) + w) / sw;
    // Quads take the strip's full height, so all glyphs share one top line; y grows upwards.
    const float y0 = top - sh;
    GL::TexCoord2(u0, 0);
    GL::Vertex3(x, y0, 0);
    GL::TexCoord2(u1, 0);
    GL::Vertex3(x + w, y0, 0);
    GL::TexCoord2(u1, 1);
    GL::Vertex3(x + w, top, 0);
    GL::TexCoord2(u0, 1);
    GL::Vertex3(x, top, 0);
    x += w + 1;
  }
}

// The value of row i for the last frame and in total, written into the two buffers.
void FormatRow(int i, char (&last)[32], char (&total)[32]) {
  const LightingDebug::Snapshot &f = LightingDebug::lastFrame, &all = LightingDebug::total;
  if (i < LightingDebug::counterCount) {
    std::snprintf(last, sizeof last, "%" PRId64, f.counts[i]);
    std::snprintf(total, sizeof total, "%" PRId64, all.counts[i]);
  } else if (i == LightingDebug::counterCount) {
    // Times are kept in seconds and shown in milliseconds: 0.0123 reads 12.300.
    std::snprintf(last, sizeof last, "%.3f", f.atlasTimer * 1000);
    std::snprintf(total, sizeof total, "%.1f", all.atlasTimer * 1000);
  } else if (i == LightingDebug::counterCount + 1) {
    std::snprintf(last, sizeof last, "%.3f", f.cpuTime * 1000);
    std::snprintf(total, sizeof total, "%.1f", all.cpuTime * 1000);
  } else {
    // The frame count has no per-frame value; an empty text emits no quads.
    last[0] = '\0';
    std::snprintf(total, sizeof total, "%" PRId64, LightingDebug::frames);
  }
}

}  // namespace

void LightingDebugOverlay::Show(bool on) {
  State& s = S();
  // Repeated calls with the same state do nothing, so at most one hook is registered.
  if (on == (s.hook != 0)) return;
  if (on) {
    s.hook = engine::Graphics::AddOverlay([] { Draw(); }, 1000);
  } else {
    engine::Graphics::RemoveOverlay(s.hook);
    s.hook = 0;
  }
}

bool LightingDebugOverlay::visible() { return S().hook != 0; }

void LightingDebugOverlay::Draw() {
  DrawCounters();
  // Last: on a small screen the counters' panel reaches down to the row.
  LightingDebugThumbnails::Draw();
}

namespace {
struct PanelLayout {
  float margin, namesWidth, column, height, top;
  Rect panel;
};

// False without a font or a screen.
bool Layout(PanelLayout& l) {
  // Fills l only on success. The text size follows the screen height with a floor of 10: a height
  // of 1080 gives 22, and anything below 528 gives 10.
  State& s = S();
  const int screenHeight = engine::Screen::height();
  if (screenHeight <= 0 || !Prepare(s.texts, std::max(10, screenHeight / 48))) return false;
  const Texts& t = s.texts;
  l.margin = static_cast<float>(t.pixelSize);
  l.namesWidth = static_cast<float>(t.namesTexture->width());
  l.column = static_cast<float>(t.pixelSize) * 7;
  l.height = static_cast<float>(t.namesTexture->height());
  l.top = static_cast<float>(screenHeight) * (1 - LightingDebugOverlay::kHudBand) - l.margin;
  // Half a margin surrounds the text on the left, top and bottom, and a whole one lies right of
  // the totals. With a margin of 22, the panel starts at 11 and the names at 22.
  l.panel = {l.margin * 0.5f, l.top - l.height - l.margin * 0.5f, l.namesWidth + l.column * 2 + l.margin * 1.5f,
             l.height + l.margin};
  return true;
}
}  // namespace

// May render the texts, as drawing does; the rectangle is empty when nothing can be laid out.
Rect LightingDebugOverlay::PanelRect() {
  PanelLayout l;
  return Layout(l) ? l.panel : Rect{};
}

void LightingDebugOverlay::DrawCounters() {
  State& s = S();
  PanelLayout l;
  if (!Layout(l)) return;
  const Texts& t = s.texts;
  engine::Graphics::DrawTexture(l.panel, nullptr, {0, 0, 1, 1}, kPanel);
  engine::Graphics::DrawTexture({l.margin, l.top - l.height, l.namesWidth, l.height}, t.namesTexture, {0, 0, 1, 1},
                                kNames);

  if (!s.material) {
    // A copy, so the tint doesn't reach the default material that other sprites use.
    s.material = std::make_unique<engine::Material>(*engine::SpriteRenderer::DefaultMaterial());
    s.material->SetColor(kValues);
  }
  // Set on every draw, because a change of pixel size replaces the strip.
  s.material->mainTexture = t.strip;
  if (!s.material->SetPass(0)) return;
  GL::Begin(GL::QUADS);
  char last[32], total[32];
  for (int i = 0; i < kValueRows; ++i) {
    FormatRow(i, last, total);
    // Row 0 of the values sits one line down, below the heading.
    const float rowTop = l.top - t.rowHeight * static_cast<float>(i + 1);
    EmitNumber(t, last, l.margin + l.namesWidth + l.column, rowTop);
    EmitNumber(t, total, l.margin + l.namesWidth + l.column * 2, rowTop);
  }
  GL::End();
}
