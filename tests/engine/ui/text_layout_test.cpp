/*
 * Checks how text is broken into lines and rendered to a coverage bitmap, and how font loading
 * fails. The fixture opens one real font at size 32, and expected widths and heights are measured
 * from that same face instead of being written as pixel numbers. Line breaking is tested on
 * strings alone; rendering is judged by which bitmap rows and columns hold ink, with row 0 at the
 * bottom. The font failure test needs no face, so it stands outside the fixture.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/debug.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

using namespace engine;

namespace {

const std::filesystem::path kFontFile = std::filesystem::path(SHADEBALL_ASSETS_DIR) / "Fonts/DejaVuSans.ttf";

class TextLayoutTest : public ::testing::Test {
 protected:
  // The fatal assertions stop a test before its body runs, so no test works with a null face.
  void SetUp() override {
    font = Font::LoadFile(kFontFile);
    ASSERT_TRUE(font);
    face = font->Face(32);
    ASSERT_TRUE(face);
  }
  // Measures without rendering, which lets a test pick a wrap width that an exact phrase just
  // fills.
  int Width(const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(face, s.c_str(), &w, &h);
    return w;
  }
  // Rows (from the bottom) holding any coverage: {lowest, highest}, or {-1, -1}.
  static std::pair<int, int> InkRows(const TextBitmap& b) {
    // Rows are scanned upwards, so the first inked row fixes lo and each later one moves hi.
    // Coverage of 64 or less is skipped, which keeps faint smoothed edges from shifting the
    // result.
    int lo = -1, hi = -1;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        if (b.At(x, y) > 64) {
          if (lo < 0) lo = y;
          hi = y;
        }
    return {lo, hi};
  }
  std::shared_ptr<Font> font;
  TTF_Font* face = nullptr;
};

TEST_F(TextLayoutTest, BreaksAtNewlinesAndBetweenWordsToFit) {
  // Exactly as wide as the first expected line, so the limit is inclusive. A wrap of 0 turns width
  // breaking off and leaves only newlines.
  int wrap = Width("Reprendre la");
  struct Case {
    const char* text;
    int wrap;
    std::vector<std::string> lines;
  } cases[] = {
      {"Reprendre la partie", wrap, {"Reprendre la", "partie"}},
      {"Reprendre la partie", 0, {"Reprendre la partie"}},
      {"un\ndeux", 0, {"un", "deux"}},
      {"un\n\ndeux", wrap, {"un", "", "deux"}},
      {"  espacés   ", wrap, {"espacés"}},
      {"", wrap, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextLayout::BreakLines(face, c.text, c.wrap), c.lines);
  }
}

TEST_F(TextLayoutTest, AWordTooWideBreaksBetweenCodePoints) {
  // Each letter here takes two bytes in UTF-8, so a break placed by bytes could cut one in half.
  std::string word = "ñéçàüñéçàüñéçàü";
  int wrap = Width("ñéçà");
  auto lines = TextLayout::BreakLines(face, word, wrap);
  ASSERT_GT(lines.size(), 2u);
  std::string joined;
  for (auto& l : lines) {
    EXPECT_LE(Width(l), wrap) << l;
    EXPECT_FALSE(l.empty());
    joined += l;
  }
  EXPECT_EQ(joined, word);  // no byte lost or split off its code point
  // A line takes at least one code point even when that is wider than the wrap width.
  auto narrow = TextLayout::BreakLines(face, "ñé", 1);  // narrower than one letter: one per line
  EXPECT_EQ(narrow, (std::vector<std::string>{"ñ", "é"}));
}

TEST_F(TextLayoutTest, AccentedLettersRenderTheirMarks) {
  // The marked letter reaches above (accents, tilde) or below (cedilla) its plain letter.
  struct Case {
    const char *plain, *marked;
    bool above;
  } cases[] = {{"e", "é", true}, {"n", "ñ", true}, {"a", "à", true}, {"u", "ü", true}, {"c", "ç", false},
               {"E", "É", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marked);
    auto plain = InkRows(TextLayout::Render(face, c.plain, {}));
    auto marked = InkRows(TextLayout::Render(face, c.marked, {}));
    // A blank bitmap gives {-1, -1}, which could satisfy the comparisons below: with a plain
    // letter starting at row 5, -1 < 3 would pass as a cedilla.
    ASSERT_GE(plain.first, 0);
    ASSERT_GE(marked.first, 0);
    if (c.above)
      EXPECT_GT(marked.second, plain.second + 2);
    else
      EXPECT_LT(marked.first, plain.first - 2);
  }
  // Inverted marks hang where the upright ones stand.
  auto bang = InkRows(TextLayout::Render(face, "!", {}));
  auto inverted = InkRows(TextLayout::Render(face, "¡", {}));
  EXPECT_LT(inverted.first, bang.first);
  auto question = InkRows(TextLayout::Render(face, "?", {}));
  auto invertedQuestion = InkRows(TextLayout::Render(face, "¿", {}));
  EXPECT_LT(invertedQuestion.first, question.first);
}

TEST_F(TextLayoutTest, LinesStackAlignAndTruncate) {
  TextLayoutSettings settings;
  // The last line takes a full font height and each line before it adds one advance, so two lines
  // need advance + font height.
  int advance = TextLayout::LineAdvance(face, 1);
  TextBitmap two = TextLayout::Render(face, "Wide line here\nab", settings);
  EXPECT_EQ(two.width, Width("Wide line here"));
  EXPECT_EQ(two.height, advance + TTF_FontHeight(face));

  auto inkColumns = [](const TextBitmap& b, int row0, int row1) {
    // Without ink the result is {b.width, -1}, which fails the left and right edge checks alike.
    int lo = b.width, hi = -1;
    for (int y = row0; y < row1; ++y)
      for (int x = 0; x < b.width; ++x)
        if (b.At(x, y) > 64) lo = std::min(lo, x), hi = std::max(hi, x);
    return std::pair{lo, hi};
  };
  int bottomLine = two.height - advance;  // rows of the second line, counted from the bottom
  EXPECT_LT(inkColumns(two, 0, bottomLine).first, 5);  // left aligned
  settings.alignment = TextAnchor::LowerRight;
  // Alignment leaves the bitmap's size alone, so bottomLine still separates the two lines.
  TextBitmap right = TextLayout::Render(face, "Wide line here\nab", settings);
  EXPECT_GT(inkColumns(right, 0, bottomLine).second, right.width - 5);
  settings.alignment = TextAnchor::MiddleCenter;
  auto centred = inkColumns(TextLayout::Render(face, "Wide line here\nab", settings), 0, bottomLine);
  EXPECT_NEAR((centred.first + centred.second) / 2.0, two.width / 2.0, 4);

  // One pixel short of two lines, so the second and third are dropped whole rather than cut.
  settings.maxHeight = TTF_FontHeight(face) + advance - 1;  // room for one whole line
  EXPECT_EQ(TextLayout::Render(face, "one\ntwo\nthree", settings).height, TTF_FontHeight(face));
  settings.maxHeight = 3;  // not even one
  EXPECT_EQ(TextLayout::Render(face, "one", settings).width, 0);
  // Zero lifts the height limit again, so both lines count in the spacing check.
  settings.maxHeight = 0;
  settings.lineSpacing = 2;
  EXPECT_EQ(TextLayout::Render(face, "a\nb", settings).height, TextLayout::LineAdvance(face, 2) + TTF_FontHeight(face));
  // Line breaking turns empty text into one empty line, but rendering it yields no pixels.
  EXPECT_EQ(TextLayout::Render(face, "", settings).alpha.size(), 0u);
}

TEST(FontTest, MissingOrCorruptFontIsOneErrorAndNone) {
  auto junk = std::filesystem::temp_directory_path() / "shadeball_junk_font.ttf";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // font loader opens the file.
  std::ofstream(junk) << "not a font at all";
  for (const auto& file : {junk, junk.parent_path() / "shadeball_no_such_font.ttf"}) {
    // A fresh capture for each file keeps the count at one error per failed load.
    LogCapture log;
    EXPECT_FALSE(Font::LoadFile(file));
    EXPECT_EQ(log.Count(LogType::Error), 1);
  }
  std::filesystem::remove(junk);
  LogCapture log;
  EXPECT_FALSE(Font::Load("Fonts/NoSuchFont"));
  EXPECT_EQ(log.Count(LogType::Error), 1);
}

}  // namespace
