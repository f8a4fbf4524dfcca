#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"

#include <SDL_ttf.h>

namespace engine {

// A TrueType font asset. Faces are opened once per pixel size and kept.
// Owned through std::shared_ptr like other assets.
class Font : public Object {
 public:
  // "Fonts/DejaVuSans" from Fonts/DejaVuSans.ttf below the assets root, shared by every later
  // load of the path; a missing or unreadable file gives one error line and none.
  static std::shared_ptr<Font> Load(std::string_view path);
  // A font file given by its full path (tests, system fonts).
  static std::shared_ptr<Font> LoadFile(const std::filesystem::path& file);
  // The interface's font, "Fonts/DejaVuSans", loaded once per assets root; none (one error
  // line, once) when missing.
  static std::shared_ptr<Font> Default();

  Font(std::string name, std::filesystem::path file);
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The face at a pixel size (clamped to [1, 512]); none if it cannot be opened.
  TTF_Font* Face(int pixelSize);

 private:
  std::filesystem::path file_;
  std::map<int, TTF_Font*> faces_;
};

}  // namespace engine
