/*
 * Turns a string into a coverage bitmap: break it into lines, measure them, size the bitmap, then
 * render and copy each line. With a wrap width, BreakLines sends each paragraph through
 * BreakParagraph and PlaceWord, which measure with the same face that later renders, so the widths
 * agree. Lines beyond the height limit are dropped before measuring, so they do not widen the
 * result.
 */
#include "engine/ui/text_layout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A failed measurement counts as width 0, which fits any wrap width.
int Width(TTF_Font* face, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(face, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Length in bytes of the UTF-8 sequence starting with byte c (1 for stray bytes).
size_t CodePointLength(unsigned char c) {
  // The lead byte tells the length: 0xC3 gives 2 and 0xE2 gives 3. Continuation bytes and values
  // from 0xF8 up give 1, so a scan moves forward even through malformed text.
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

// Appends `word` to `lines`/`line`, splitting it between code points when it alone is too wide.
void PlaceWord(TTF_Font* face, const std::string& word, int wrap, std::vector<std::string>& lines,
               std::string& line) {
  std::string candidate = line.empty() ? word : line + " " + word;
  if (Width(face, candidate) <= wrap) {
    line = std::move(candidate);
    return;
  }
  // A word that does not fit starts on a fresh line even if it must be split, so it does not fill
  // up the current one.
  if (!line.empty()) lines.push_back(std::move(line));
  line.clear();
  for (size_t i = 0; i < word.size();) {
    // The clamp keeps a sequence cut off at the end of the word within its bytes.
    size_t n = std::min(CodePointLength(static_cast<unsigned char>(word[i])), word.size() - i);
    std::string longer = line + word.substr(i, n);
    // The check for an empty line lets a single code point wider than the wrap width stand alone
    // instead of pushing an empty line before it.
    if (!line.empty() && Width(face, longer) > wrap) {
      lines.push_back(std::move(line));
      line = word.substr(i, n);
    } else {
      line = std::move(longer);
    }
    i += n;
  }
}

void BreakParagraph(TTF_Font* face, std::string_view paragraph, int wrap, std::vector<std::string>& lines) {
  std::string line;
  size_t start = 0;
  while (start <= paragraph.size()) {
    size_t end = std::min(paragraph.find(' ', start), paragraph.size());
    std::string word(paragraph.substr(start, end - start));
    // Runs of spaces produce empty words, which are skipped, so when wrapping "a  b" becomes "a b"
    // and leading spaces vanish.
    if (!word.empty()) PlaceWord(face, word, wrap, lines, line);
    start = end + 1;
  }
  // Pushed even when empty, so a blank paragraph still takes up a line.
  lines.push_back(std::move(line));
}

void Blit(SDL_Surface* glyphs, TextBitmap& out, int left, int top) {
  // This format puts alpha in the top byte of each 32-bit pixel, which the shift by 24 below
  // relies on.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return;
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    int row = out.height - 1 - (top + y);  // the bitmap counts rows from the bottom
    if (row < 0 || row >= out.height) continue;
    auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w && left + x < out.width; ++x) {
      auto& dst = out.alpha[static_cast<size_t>(row) * out.width + left + x];
      // Taking the maximum keeps earlier coverage where tight line spacing makes neighbouring
      // lines overlap.
      dst = std::max(dst, static_cast<unsigned char>(src[x] >> 24));
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
}
}  // namespace

std::vector<std::string> TextLayout::BreakLines(TTF_Font* face, std::string_view text, int wrapWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view paragraph = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    if (wrapWidth > 0)
      BreakParagraph(face, paragraph, wrapWidth, lines);
    else
      lines.emplace_back(paragraph);
    if (end == std::string_view::npos) break;
    // After a final newline this equals the text's length, so "a\n" gives two lines, the second
    // empty.
    start = end + 1;
  }
  return lines;
}

int TextLayout::LineAdvance(TTF_Font* face, float lineSpacing) {
  // Clamping would let NaN through to the rounding, so a non-finite spacing falls back to 1 first.
  float spacing = std::isfinite(lineSpacing) ? std::clamp(lineSpacing, 0.0f, 10.0f) : 1.0f;
  return std::max(0, static_cast<int>(std::lround(TTF_FontLineSkip(face) * spacing)));
}

TextBitmap TextLayout::Render(TTF_Font* face, std::string_view text, const TextLayoutSettings& settings) {
  TextBitmap out;
  if (!face || text.empty()) return out;
  std::vector<std::string> lines = BreakLines(face, text, settings.wrapWidth);
  int advance = LineAdvance(face, settings.lineSpacing);
  int lineHeight = TTF_FontHeight(face);
  if (settings.maxHeight > 0) {
    // With maxHeight 50, line height 20 and advance 15, 1 + 30 / 15 = 3 lines fit, filling 20 + 2
    // * 15 = 50. The divisor is at least 1 because a spacing of 0 makes the advance 0.
    size_t fit = settings.maxHeight < lineHeight ? 0 : 1 + (settings.maxHeight - lineHeight) / std::max(advance, 1);
    if (lines.size() > fit) lines.resize(fit);
  }
  if (lines.empty()) return out;
  std::vector<int> widths;
  for (auto& l : lines) widths.push_back(Width(face, l));
  out.width = *std::max_element(widths.begin(), widths.end());
  out.height = advance * static_cast<int>(lines.size() - 1) + lineHeight;
  // Returns a fresh bitmap because the width and height of this one are already set, and
  // TextTexture takes width 0 to mean nothing to show.
  if (out.width == 0 || out.height <= 0) return {};
  out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
  float align = HorizontalFraction(settings.alignment);
  for (size_t i = 0; i < lines.size(); ++i) {
    // An empty line has no glyphs to render but keeps its place, since the top of each line comes
    // from its index.
    if (lines[i].empty()) continue;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) continue;
    int left = static_cast<int>(std::lround((out.width - widths[i]) * align));
    Blit(glyphs, out, left, static_cast<int>(i) * advance);
    SDL_FreeSurface(glyphs);
  }
  return out;
}

// The anchors run in rows of three, so the remainder is the column and the quotient the row from
// the top. MiddleRight is 5: 5 % 3 = 2 gives 1 across, and 5 / 3 = 1 gives 0.5 up.
float HorizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float VerticalFraction(TextAnchor a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine
