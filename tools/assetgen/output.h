#pragma once
#include <string>

#include "tools/assetgen/image.h"

namespace assetgen {

// Writes "<root>/<path>.png" and its side-car "<root>/<path>.json".
bool WriteSprite(const std::string& root, const std::string& path, const Image& image,
                 const SpriteInfo& info, bool dither = true);

// Writes a text file as it is; false, after one line on stderr, when it cannot.
bool WriteText(const std::string& path, const std::string& text);

}  // namespace assetgen
