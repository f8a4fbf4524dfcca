/*
 * Loads TrueType fonts through SDL_ttf and hands out one face per pixel size. Load goes through a
 * shared cache and Default through statics of its own; both end in LoadFile, which starts the
 * library, builds the Font and opens one face to prove the file readable. Face opens further sizes
 * on demand, and the destructor closes them.
 */
#include "engine/ui/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <system_error>

#include "engine/core/debug.h"
#include "engine/core/resource_cache.h"
#include "engine/core/resources.h"

namespace engine {

namespace {
constexpr int kMaxPixelSize = 512;

bool InitTtf() {
  if (TTF_WasInit() || TTF_Init() == 0) return true;
  Debug::LogError(std::string("Font: cannot start the font renderer: ") + TTF_GetError());
  return false;
}
}  // namespace

std::shared_ptr<Font> Font::Load(std::string_view path) {
  static ResourceCache<Font> cache;
  return cache.Get(path, [](const Font&) { return true; }, [path]() -> std::shared_ptr<Font> {
    auto file = Resources::Resolve(path, {".ttf"});
    return file ? LoadFile(*file) : nullptr;  // Resolve has said why
  });
}

std::shared_ptr<Font> Font::LoadFile(const std::filesystem::path& file) {
  if (!InitTtf()) return nullptr;
  auto font = std::make_shared<Font>(file.stem().string(), file);
  if (!font->Face(16)) {
    Debug::LogError("Font: cannot read '" + file.string() + "': " + TTF_GetError());
    return nullptr;
  }
  return font;
}

std::shared_ptr<Font> Font::Default() {
  // Tried again only when the assets root changes (it is set once at start-up).
  static std::filesystem::path triedRoot;
  static bool tried = false;
  static std::shared_ptr<Font> font;
  if (!tried || triedRoot != Resources::root()) {
    // Marked before loading, so a failure is remembered too and later calls repeat neither the
    // attempt nor the error.
    tried = true;
    triedRoot = Resources::root();
    auto file = triedRoot / "Fonts/DejaVuSans.ttf";
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error))
      font = LoadFile(file);
    else
      Debug::LogError("Font: the interface font '" + file.string() + "' is missing; texts are skipped");
  }
  return font;
}

Font::Font(std::string name, std::filesystem::path file) : Object(std::move(name)), file_(std::move(file)) {}

Font::~Font() {
  // TTF_CloseFont must not run once the library has shut down, which a font held by a static until
  // exit can outlast.
  if (!TTF_WasInit()) return;
  for (auto& [size, face] : faces_)
    if (face) TTF_CloseFont(face);
}

TTF_Font* Font::Face(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto it = faces_.find(pixelSize);
  // A failed open is stored as null, so that size is not tried again; sizes above the maximum
  // share its entry.
  if (it == faces_.end()) it = faces_.emplace(pixelSize, TTF_OpenFont(file_.string().c_str(), pixelSize)).first;
  return it->second;
}

}  // namespace engine
