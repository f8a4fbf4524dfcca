/*
 * Puts pictures with their side-car settings, and plain text, on disk, returning success as a
 * bool.
 */
#include "tools/assetgen/output.h"

#include <cstdio>
#include <fstream>

namespace assetgen {

bool WriteSprite(const std::string& root, const std::string& path, const Image& image,
                 const SpriteInfo& info, bool dither) {
    const std::string base = root + "/" + path;
    // The single & calls both writers even when one fails; their order is unspecified.
    return image.WritePng(base + ".png", dither) & WriteSpriteJson(base + ".json", info);
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (out) return true;
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace assetgen
