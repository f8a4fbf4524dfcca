/*
 * Saves a picture and its settings under one shared base name.
 */
#include "tools/assetgen/output.h"

namespace assetgen {

bool WriteSprite(const std::string& root, const std::string& path, const Image& image,
                 const SpriteInfo& info, bool dither) {
    const std::string base = root + "/" + path;
    // A single & evaluates both sides, so one failure does not skip the other file.
    return image.WritePng(base + ".png", dither) & WriteSpriteJson(base + ".json", info);
}

}  // namespace assetgen
