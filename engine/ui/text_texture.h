#pragma once
#include <memory>
#include <string>

#include "engine/ui/text_layout.h"

namespace engine {

class Font;
class Texture2D;

// A text rendered into a texture (white, coverage in alpha), kept until what it shows changes,
// so steady frames draw without rendering glyphs again.
class TextTexture {
 public:
  // The texture for this text, font, pixel size and layout; re-rendered only when one changed.
  // None for no text, no font, or nothing visible.
  const std::shared_ptr<Texture2D>& Update(const std::string& text, const std::shared_ptr<Font>& font, int pixelSize,
                                           const TextLayoutSettings& settings);
  // How many times glyphs were rendered.
  int renderCount() const { return renderCount_; }

 private:
  struct Key {
    std::string text;
    const Font* font = nullptr;
    int pixelSize = 0;
    TextLayoutSettings settings;
    // Compared in place: a steady frame copies no string.
    bool Shows(const std::string& t, const Font* f, int size, const TextLayoutSettings& s) const {
      return text == t && font == f && pixelSize == size && settings.wrapWidth == s.wrapWidth &&
             settings.maxHeight == s.maxHeight && settings.lineSpacing == s.lineSpacing &&
             HorizontalFraction(settings.alignment) == HorizontalFraction(s.alignment);
    }
  };
  Key key_;
  bool valid_ = false;
  std::shared_ptr<Texture2D> texture_;
  int renderCount_ = 0;
};

}  // namespace engine
