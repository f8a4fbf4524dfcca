#pragma once
#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_texture.h"

namespace engine {

class Font;
class Texture2D;

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A UTF-8 text in its rectangle, rendered with SDL_ttf at fontSize canvas units (sharp at any
// canvas scale) and aligned inside the rectangle. With Wrap, lines break to the rectangle's
// width; with Truncate, lines that do not fit its height are not shown. Without a font the
// interface font (Font::Default) is used; with no font at all nothing is drawn.
// Glyphs are rendered again only when the text, font, size or layout change.
class Text : public Graphic {
 public:
  std::string text;
  std::shared_ptr<Font> font;
  int fontSize = 14;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

  // The rendered text now, and where it goes on the screen; none when nothing shows.
  const std::shared_ptr<Texture2D>& Render(Rect& screenRect);
  // How many times glyphs were rendered (the cache's misses).
  int renderCount() const { return cache_.renderCount(); }
  void Draw() override;

 private:
  TextTexture cache_;
};

}  // namespace engine
