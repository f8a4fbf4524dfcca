#pragma once
// Small Tiled maps written by the tests into a temporary folder of their own, and the encoders
// that make their layer data (base64, zlib, gzip, zstd).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tiled_test {

class TiledFolder {
 public:
  TiledFolder();
  ~TiledFolder();
  TiledFolder(const TiledFolder&) = delete;
  TiledFolder& operator=(const TiledFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // Writes a file below the folder (making its folders) and answers its path.
  std::filesystem::path Write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path root_;
};

std::string Base64(const std::string& bytes);
std::string GidBytes(const std::vector<uint32_t>& gids);  // little-endian, as the editor writes
std::string Zlib(const std::string& bytes, bool gzip);
std::string Zstd(const std::string& bytes);
std::string Csv(const std::vector<uint32_t>& gids);

// The <data> element of a TMX layer and the "data" members of a JSON layer in one encoding
// ("csv", "base64") and compression ("", "zlib", "gzip", "zstd").
std::string TmxData(const std::vector<uint32_t>& gids, const std::string& encoding, const std::string& compression);
std::string JsonData(const std::vector<uint32_t>& gids, const std::string& encoding, const std::string& compression);

// A whole map: one embedded tile set "tiles" (8 × 8 pixel tiles, 4 columns, 16 tiles) and one
// tile layer "ground" with the given data; `extra` goes after the layer.
std::string TmxMap(int width, int height, const std::string& data, const std::string& extra = "",
                   const std::string& orientation = "orthogonal", const std::string& tileSets = "");
std::string JsonMap(int width, int height, const std::string& data, const std::string& extraLayers = "",
                    const std::string& orientation = "orthogonal", const std::string& tileSets = "");

}  // namespace tiled_test
