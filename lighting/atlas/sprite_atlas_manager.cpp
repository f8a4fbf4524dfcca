#include "lighting/atlas/sprite_atlas_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/resources.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"

using engine::Color;
using engine::Color32;
using engine::Sprite;

namespace {

using Type = SpriteAtlasRequest::Type;

// The colour a source pixel gets in the atlas. The half-scale table differs from the full-scale
// one on purpose (Normal keeps only alpha, BlackMask keeps the pixel). Channels that are copied
// or set stay bytes (a byte read as a float and written back is the same byte); only the
// full-scale BlackMask alpha is computed, in single precision in the order given.
Color32 Treat(Color32 c, Type type, bool halfScale) {
  switch (type) {
    case Type::Normal:
      return halfScale ? Color32{0, 0, 0, c.a} : Color32{c.r, c.g, c.b, 255};
    case Type::WhiteMask:
      return {255, 255, 255, c.a};
    case Type::BlackMask: {
      if (halfScale) return c;
      const Color f = engine::ToColor(c);
      return engine::ToColor32({0, 0, 0, (((1 - f.r) + (1 - f.g)) + (1 - f.b)) / 3.0f});
    }
  }
  return c;
}

void StartShelf(SpriteAtlasTexture& page) {
  page.currentY += page.currentHeight;
  page.currentHeight = 0;
  page.currentX = 1;
}

// A full page: the lighting is switched off so that nothing draws with a missing mask. The
// manager is only looked up, never created (this may run while the manager is being made).
void ReportOverflow(const SpriteAtlasTexture& page, const Sprite& sprite) {
  engine::Debug::Log("Error: Lighting Atlas Overhead (" + std::to_string(page.atlasSize) + ") (" + sprite.name + ")");
  if (LightingManager2D* manager = LightingManager2D::Find()) manager->disableEngine = true;
}

// Copies `source` into the next free place of the page, every `step`-th pixel (1: full scale,
// 2: half scale), recoloured by `type`. A sprite that would reach past the page in either
// direction is refused like a full page: nothing is written outside it.
std::shared_ptr<Sprite> Place(const Sprite& source, Type type, int step, SpriteAtlasManager::SpriteList& list) {
  SpriteAtlasTexture& page = *SpriteAtlasManager::GetAtlasPage();
  const std::shared_ptr<engine::Texture2D>& pageTexture = page.GetTexture();
  if (!pageTexture || pageTexture->destroyed()) return nullptr;

  const bool halfScale = step == 2;
  const engine::Rect rect = source.rect();
  const int w = halfScale ? static_cast<int>(rect.width * 0.5f) : static_cast<int>(rect.width);
  const int h = halfScale ? static_cast<int>(rect.height * 0.5f) : static_cast<int>(rect.height);
  // Full scale tests the sprite's own (float) size, half scale the halved pixel count.
  const float spanW = halfScale ? static_cast<float>(w) : rect.width;
  const float spanH = halfScale ? static_cast<float>(h) : rect.height;
  const auto size = static_cast<float>(page.atlasSize);

  if (spanW + static_cast<float>(page.currentX) >= size) StartShelf(page);
  if (spanW + static_cast<float>(page.currentX) >= size || spanH + static_cast<float>(page.currentY) >= size) {
    ReportOverflow(page, source);
    return nullptr;
  }

  if (w > 0 && h > 0) {
    static std::vector<Color32> block;  // scratch, reused between placements
    block.resize(static_cast<std::size_t>(w) * h);
    const engine::Texture2D& pixels = *source.texture();
    const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        block[static_cast<std::size_t>(j) * w + i] =
            Treat(pixels.GetPixel32(x0 + i * step, y0 + j * step), type, halfScale);
    pageTexture->SetPixels32(page.currentX, page.currentY, w, h, block.data());
    page.MarkChanged();
  }
  page.spriteCount += 1;

  // Same pivot (relative to the rectangle) and the same size in world units as the source.
  const engine::Vector2 pivot{source.pivot().x / rect.width * static_cast<float>(w),
                              source.pivot().y / rect.height * static_cast<float>(h)};
  const float pixelsPerUnit = halfScale ? source.pixelsPerUnit() * 0.5f : source.pixelsPerUnit();
  const engine::Rect placed{static_cast<float>(page.currentX), static_cast<float>(page.currentY),
                            static_cast<float>(w), static_cast<float>(h)};
  auto atlasSprite = std::make_shared<Sprite>(pageTexture, placed, pivot, pixelsPerUnit);
  atlasSprite->name = source.name;
  list.push_back(atlasSprite);

  page.currentX += w;
  page.currentHeight = std::max(page.currentHeight, h);
  return atlasSprite;
}

}  // namespace

void SpriteAtlasManager::Initialize() {
  // The old page and every sprite made on it are destroyed: handles to them read as none.
  for (SpriteList* list : {&spriteListDefault, &spriteListWhiteMask, &spriteListBlackMask})
    for (const auto& sprite : *list) engine::Object::DestroyImmediate(sprite.get());
  atlasPage = std::make_unique<SpriteAtlasTexture>();

  spriteDictionaryDefault.clear();
  spriteDictionaryWhiteMask.clear();
  spriteDictionaryBlackMask.clear();
  spriteListDefault.clear();
  spriteListWhiteMask.clear();
  spriteListBlackMask.clear();
  SpriteAtlasRequest::requestList.clear();

  GetAtlasPage()->Initialize();
  PreloadSprites();
}

void SpriteAtlasManager::Update() { SpriteAtlasRequest::Update(); }

SpriteAtlasTexture* SpriteAtlasManager::GetAtlasPage() {
  if (!atlasPage) atlasPage = std::make_unique<SpriteAtlasTexture>();
  return atlasPage.get();
}

bool SpriteAtlasManager::IsOnCurrentPage(const Sprite* atlasSprite) {
  if (!atlasSprite || !atlasPage || !atlasPage->texture || !engine::Ref<const Sprite>(atlasSprite)) return false;
  const auto& texture = atlasSprite->texture();
  return texture == atlasPage->texture && !texture->destroyed();
}

std::shared_ptr<Sprite> SpriteAtlasManager::RequestSprite(const Sprite* originalSprite, Type type) {
  if (!originalSprite || !engine::Ref<const Sprite>(originalSprite)) return nullptr;
  const Dictionary& dictionary = StoreFor(type).dictionary;
  if (auto it = dictionary.find(originalSprite->GetInstanceID());
      it != dictionary.end() && IsOnCurrentPage(it->second.get()))
    return it->second;
  SpriteAtlasRequest::requestList.emplace_back(originalSprite, type);
  return nullptr;
}

std::shared_ptr<Sprite> SpriteAtlasManager::RequestAccess(const Sprite* originalSprite, Type type) {
  std::shared_ptr<Sprite> sprite = Access(originalSprite, type);
  if (atlasPage) atlasPage->Upload();
  return sprite;
}

std::shared_ptr<Sprite> SpriteAtlasManager::Access(const Sprite* originalSprite, Type type) {
  if (!originalSprite || !engine::Ref<const Sprite>(originalSprite)) return nullptr;
  Dictionary& dictionary = StoreFor(type).dictionary;
  const int id = originalSprite->GetInstanceID();
  auto it = dictionary.find(id);
  if (it != dictionary.end() && IsOnCurrentPage(it->second.get())) return it->second;
  // A failed or stale entry is overwritten in place, so retrying a failure allocates nothing.
  std::shared_ptr<Sprite> made = AddSprite(*originalSprite, type);
  if (it != dictionary.end())
    it->second = made;
  else
    dictionary.emplace(id, made);
  return made;
}

std::shared_ptr<Sprite> SpriteAtlasManager::AddSprite(const Sprite& sprite, Type type) {
  if (!sprite.texture() || sprite.texture()->destroyed()) return nullptr;
  switch (Lighting2D::atlasSettings.spriteAtlasScale) {
    case SpriteAtlasScale::None:
      return DefaultScale::GenerateSprite(sprite, type);
    case SpriteAtlasScale::X2:
      return SmallScale::GenerateSprite(sprite, type);
  }
  return nullptr;
}

std::shared_ptr<Sprite> SpriteAtlasManager::DefaultScale::GenerateSprite(const Sprite& sprite, Type type) {
  return Place(sprite, type, 1, StoreFor(type).list);
}

std::shared_ptr<Sprite> SpriteAtlasManager::SmallScale::GenerateSprite(const Sprite& sprite, Type type) {
  return Place(sprite, type, 2, StoreFor(type).list);
}

void SpriteAtlasManager::PreloadSprites() {
  const Lighting2D::AtlasSettings& settings = Lighting2D::atlasSettings;
  if (!settings.spriteAtlasPreloadFolders) return;
  const std::vector<std::string>& folders = *settings.spriteAtlasPreloadFolders;
  // The count may claim more folders than the list holds.
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(settings.spriteAtlasPreloadFoldersCount, 0)),
                                     folders.size());
  for (std::size_t i = 0; i < count; ++i)
    for (const auto& sprite : engine::Resources::LoadAll<Sprite>(folders[i])) Access(sprite.get(), Type::WhiteMask);
  GetAtlasPage()->Upload();
}

std::shared_ptr<engine::Texture2D> SpriteAtlasManager::GetTextureFromSprite(const Sprite& sprite) {
  const engine::Rect rect = sprite.rect();
  auto copy = std::make_shared<engine::Texture2D>(static_cast<int>(rect.width), static_cast<int>(rect.height));
  if (!sprite.texture()) return copy;
  const engine::Texture2D& source = *sprite.texture();
  const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
  for (int j = 0; j < copy->height(); ++j)
    for (int i = 0; i < copy->width(); ++i) copy->SetPixel(i, j, source.GetPixel(x0 + i, y0 + j));
  copy->Apply();
  return copy;
}

SpriteAtlasManager::Store SpriteAtlasManager::StoreFor(Type type) {
  switch (type) {
    case Type::WhiteMask:
      return {spriteDictionaryWhiteMask, spriteListWhiteMask};
    case Type::BlackMask:
      return {spriteDictionaryBlackMask, spriteListBlackMask};
    case Type::Normal:
      break;
  }
  return {spriteDictionaryDefault, spriteListDefault};
}
