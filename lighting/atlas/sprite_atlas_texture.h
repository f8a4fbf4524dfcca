#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/texture.h"

// The atlas page: one square texture filled shelf by shelf from (1, 1), with its packing cursor.
// The page's pixels stay in CPU memory (the texture's own copy); placements only write there and
// the page is uploaded once per atlas update.
class SpriteAtlasTexture {
 public:
  std::shared_ptr<engine::Texture2D> texture;
  std::int32_t currentX = 1;       // column where the next sprite starts
  std::int32_t currentY = 1;       // row where the current shelf starts
  std::int32_t currentHeight = 0;  // tallest sprite on the current shelf
  std::int32_t atlasSize = 256;    // page edge in pixels, set by GetTexture
  std::int32_t spriteCount = 0;    // sprites placed (statistics)

  // Sizes the page from the settings and creates its texture.
  SpriteAtlasTexture();
  // Destroys the page texture: atlas sprites on it read as gone.
  ~SpriteAtlasTexture();
  SpriteAtlasTexture(const SpriteAtlasTexture&) = delete;
  SpriteAtlasTexture& operator=(const SpriteAtlasTexture&) = delete;

  // The page texture, created on first use at the size the atlas settings choose.
  const std::shared_ptr<engine::Texture2D>& GetTexture();
  // Clears every page pixel to transparent black (uploaded with the next placement).
  void Initialize();

  // Marks the CPU pixels as changed; Upload sends them once.
  void MarkChanged() { changed_ = true; }
  void Upload();

 private:
  bool changed_ = false;
};
