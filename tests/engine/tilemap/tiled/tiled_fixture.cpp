/*
 * Builds the input for the Tiled tests as plain text and bytes, without using the loader under
 * test. Cell values start as a vector of gids, which GidBytes or Csv turns into raw data. Packed
 * then compresses and encodes it, TmxData or JsonData wraps it in the syntax of its format, and
 * TmxMap or JsonMap puts a whole map around it. TiledFolder supplies the place on disk and removes
 * it, with all its files, when it goes out of scope.
 */
#include "engine/tilemap/tiled/tiled_fixture.h"

#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <fstream>
#include <random>

namespace tiled_test {

namespace fs = std::filesystem;

// The process id and a random number keep test processes that run side by side out of each other's
// folders.
TiledFolder::TiledFolder() {
  std::random_device rd;
  root_ = fs::temp_directory_path() /
          ("shadeball-tiled-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(root_);
}

TiledFolder::~TiledFolder() {
  // With an error_code, remove_all reports a failure there instead of throwing, which would end
  // the program from inside a destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

fs::path TiledFolder::Write(const std::string& relative, const std::string& text) const {
  const fs::path p = root_ / relative;
  fs::create_directories(p.parent_path());
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // caller can read the file at once. An existing file is replaced. Binary mode keeps line ends
  // and packed bytes as given.
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

std::string Base64(const std::string& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The uint8_t casts come first because char may be signed, and a byte of 0x80 or more would
    // otherwise spread ones over the upper bits. Bytes 01 00 00 give v = 0x010000 and the letters
    // AQAA.
    const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
    out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
  }
  // One byte left over makes two letters and two padding signs, two bytes make three letters and
  // one. Five gids are 20 bytes: six full groups, then the two-byte case.
  if (i + 1 == bytes.size()) {
    const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
  }
  return out;
}

std::string GidBytes(const std::vector<uint32_t>& gids) {
  std::string out;
  // The lowest byte goes first whatever the host's byte order: 0x80000001 becomes 01 00 00 80.
  for (uint32_t g : gids)
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((g >> (8 * b)) & 0xFF));
  return out;
}

std::string Zlib(const std::string& bytes, bool gzip) {
  z_stream zs{};
  // 15 is the largest window, with a zlib header; adding 16 asks zlib for a gzip header and
  // trailer instead.
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
  // The single deflate call below has to finish the whole stream, so the buffer must hold the
  // worst case. deflateBound depends on the settings made by deflateInit2 and therefore comes
  // after it.
  std::string out(deflateBound(&zs, bytes.size()) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string Zstd(const std::string& bytes) {
  std::string out(ZSTD_compressBound(bytes.size()), '\0');
  // The right side is evaluated with the buffer at its full bound; resize then cuts it to the size
  // written.
  out.resize(ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 3));
  return out;
}

std::string Csv(const std::vector<uint32_t>& gids) {
  std::string out;
  for (size_t i = 0; i < gids.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(gids[i]);
  }
  return out;
}

namespace {

std::string Packed(const std::vector<uint32_t>& gids, const std::string& compression) {
  const std::string raw = GidBytes(gids);
  if (compression == "zlib" || compression == "gzip") return Base64(Zlib(raw, compression == "gzip"));
  if (compression == "zstd") return Base64(Zstd(raw));
  return Base64(raw);
}

}  // namespace

std::string TmxData(const std::vector<uint32_t>& gids, const std::string& encoding, const std::string& compression) {
  // Csv text gets a line break on both sides, so {1, 2} is written as 1,2 on a line of its own and
  // a reader has to skip the white space.
  const std::string text = encoding == "csv" ? Csv(gids).append("\n").insert(0, 1, '\n') : Packed(gids, compression);
  return "<data encoding=\"" + encoding + "\"" + (compression.empty() ? "" : " compression=\"" + compression + "\"") +
         ">" + text + "</data>";
}

std::string JsonData(const std::vector<uint32_t>& gids, const std::string& encoding, const std::string& compression) {
  if (encoding == "csv") return "\"data\": [" + Csv(gids) + "]";
  // The compression member is written even when it is empty, unlike the attribute in TmxData,
  // which is then left out.
  return "\"encoding\": \"base64\", \"compression\": \"" + compression + "\", \"data\": \"" + Packed(gids, compression) +
         "\"";
}

std::string TmxMap(int width, int height, const std::string& data, const std::string& extra,
                   const std::string& orientation, const std::string& tileSets) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  // Tests search this text for the infinite attribute, and for tileheight followed by infinite, to
  // replace them, so the spelling and order of these attributes matter. A non-empty tileSets takes
  // the place of the default set, it is not added to it.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"" + orientation +
         "\" renderorder=\"right-down\" width=\"" + w + "\" height=\"" + h +
         "\" tilewidth=\"8\" tileheight=\"8\" infinite=\"0\">\n" +
         (tileSets.empty()
              ? " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"16\" "
                "columns=\"4\">\n  <image source=\"tiles.png\" width=\"32\" height=\"32\"/>\n </tileset>\n"
              : tileSets) +
         " <layer id=\"1\" name=\"ground\" width=\"" + w + "\" height=\"" + h + "\">\n  " + data + "\n </layer>\n" +
         extra + "</map>\n";
}

std::string JsonMap(int width, int height, const std::string& data, const std::string& extraLayers,
                    const std::string& orientation, const std::string& tileSets) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  // The default tile set covers gids 1 to 16. extraLayers follows the first layer directly, so it
  // must bring its own leading comma.
  return "{\"type\": \"map\", \"orientation\": \"" + orientation + "\", \"infinite\": false, \"width\": " + w +
         ", \"height\": " + h + ", \"tilewidth\": 8, \"tileheight\": 8,\n \"tilesets\": [" +
         (tileSets.empty()
              ? "{\"firstgid\": 1, \"name\": \"tiles\", \"tilewidth\": 8, \"tileheight\": 8, \"tilecount\": 16, "
                "\"columns\": 4, \"image\": \"tiles.png\", \"imagewidth\": 32, \"imageheight\": 32}"
              : tileSets) +
         "],\n \"layers\": [{\"type\": \"tilelayer\", \"id\": 1, \"name\": \"ground\", \"width\": " + w +
         ", \"height\": " + h + ", " + data + "}" + extraLayers + "]}\n";
}

}  // namespace tiled_test
