/*
 * Compares each request with the stored key and renders glyphs only on a difference, reusing the
 * texture object while it lives. The key is stored before rendering, so an empty or failed result
 * is remembered too and not tried again until an input changes.
 */
#include "engine/ui/text_texture.h"

#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace engine {

const std::shared_ptr<Texture2D>& TextTexture::Update(const std::string& text, const std::shared_ptr<Font>& font,
                                                      int pixelSize, const TextLayoutSettings& settings) {
  if (valid_ && key_.Shows(text, font.get(), pixelSize, settings)) return texture_;
  key_ = {text, font.get(), pixelSize, settings};
  valid_ = true;
  TTF_Font* face = font && pixelSize > 0 ? font->Face(pixelSize) : nullptr;
  TextBitmap bitmap = face ? TextLayout::Render(face, text, settings) : TextBitmap{};
  if (bitmap.width == 0) {
    texture_.reset();
    return texture_;
  }
  // Empty results have returned above, so only renders that produced pixels count.
  ++renderCount_;
  if (!texture_ || texture_->destroyed()) {
    texture_ = std::make_shared<Texture2D>(bitmap.width, bitmap.height);
    texture_->name = "Text";
  } else {
    texture_->Resize(bitmap.width, bitmap.height);
  }
  std::vector<Color32> pixels(bitmap.alpha.size());
  // White pixels leave the hue entirely to the colour applied when drawing.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = {255, 255, 255, bitmap.alpha[i]};
  texture_->SetPixels32(pixels);
  texture_->Apply();
  return texture_;
}

}  // namespace engine
