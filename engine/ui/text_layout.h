#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <SDL_ttf.h>

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Coverage of rendered text: one alpha byte per pixel, row 0 at the bottom.
struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> alpha;
  unsigned char At(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};

// How a text is laid out, in pixels.
struct TextLayoutSettings {
  int wrapWidth = 0;       // > 0: lines break between words (or inside a word too long) to fit
  int maxHeight = 0;       // > 0: lines that do not fit whole are dropped
  float lineSpacing = 1;   // times the font's line distance
  TextAnchor alignment = TextAnchor::UpperLeft;  // its horizontal part aligns the lines
};

// Lays out UTF-8 text with SDL_ttf and renders it into a coverage bitmap.
class TextLayout {
 public:
  // The lines of the text: broken at '\n', and to fit a wrap width when one is set.
  static std::vector<std::string> BreakLines(TTF_Font* face, std::string_view text, int wrapWidth);
  // Renders the laid-out lines, each aligned in the width of the widest; empty for no text.
  static TextBitmap Render(TTF_Font* face, std::string_view text, const TextLayoutSettings& settings);
  // The distance between line tops for these settings, in pixels.
  static int LineAdvance(TTF_Font* face, float lineSpacing);
};

// 0 left/bottom, 0.5 centre, 1 right/top.
float HorizontalFraction(TextAnchor a);
float VerticalFraction(TextAnchor a);

}  // namespace engine
