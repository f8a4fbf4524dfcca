#pragma once
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_texture.h"

namespace engine {

class Font;
class Texture2D;

enum class TextAlignment { Left, Center, Right };

// A text placed in the scene and drawn by the cameras like a sprite (sorting layer and order
// apply). Glyphs render at fontSize pixels; each pixel is characterSize / 10 world units, so a
// line is about fontSize × characterSize / 10 units high. `anchor` is the point of the text
// at the object's position; `alignment` aligns the lines with one another.
class TextMesh : public Renderer {
 public:
  TextMesh();

  std::string text;
  std::shared_ptr<Font> font;  // none: the interface font
  int fontSize = 32;
  float characterSize = 1;
  float lineSpacing = 1;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  Color color = Color::white();

  Bounds bounds() const override;
  void Submit(RenderQueue& queue) override;

 private:
  // The rendered text and its box in the object's space; none when nothing shows.
  const std::shared_ptr<Texture2D>& Render(Vector2& min, Vector2& max) const;
  mutable TextTexture cache_;
};

}  // namespace engine
