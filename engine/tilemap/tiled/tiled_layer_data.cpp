// Tile-layer data: CSV, base64, and base64 over zlib, gzip or zstd, decoded into raw gids. The
// inflaters write into a buffer of the size the layer needs (plus one byte to notice more), so
// a stream that would unpack to more stops there.
#include <zlib.h>
#include <zstd.h>

#include <array>
#include <string>

#include "engine/tilemap/tiled/tiled_reader.h"

namespace engine::tiled {

namespace fs = std::filesystem;

namespace {

// Carries the file and layer label through the decoders so their errors read alike. It refers to
// the caller's path and must not outlive the call to DecodeLayerData.
struct LayerDecode {
  const fs::path& file;
  std::string label;
  [[noreturn]] void Fail(const std::string& why) const { TiledReadContext::Fail(file, label + " " + why); }
};

int Base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Collects 6 bits per character and emits a byte whenever 8 are there. "AQAAAA==" gives 36 bits,
// so the bytes 1, 0, 0, 0, which GidsFromBytes reads as gid 1; the 4 bits left over are dropped.
std::string DecodeBase64(const LayerDecode& d, std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 3);
  unsigned buffer = 0;
  int bits = 0;
  bool padding = false;
  for (unsigned char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    const int v = Base64Value(c);
    // Once a '=' has been seen, only further '=' and white space may follow.
    if (v < 0 || padding) d.Fail("has data that is not base64");
    // Bits already emitted move up and out of the unsigned buffer. At most 12 bits are pending at
    // a time, so losing the high ones does no harm.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

// cap is the wanted size plus one byte. A stream that ends after filling even that spare byte
// passes here and is refused by the size check in GidsFromBytes.
std::string Inflate(const LayerDecode& d, const std::string& in, size_t cap, bool gzip) {
  std::string out(cap, '\0');
  z_stream zs{};
  // 15 is zlib's largest window; adding 16 makes it expect a gzip header and trailer instead of
  // the zlib ones.
  if (inflateInit2(&zs, gzip ? 15 + 16 : 15) != Z_OK) d.Fail("data cannot be inflated");
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(cap);
  int ret = Z_OK;
  while (ret == Z_OK) {
    const uInt inBefore = zs.avail_in, outBefore = zs.avail_out;
    ret = inflate(&zs, Z_NO_FLUSH);
    // Z_OK means the stream has not ended. The loop gives up when the output is full, the input is
    // used up or a call moved neither counter, as it could otherwise run forever.
    if (ret == Z_OK && (zs.avail_out == 0 || zs.avail_in == 0 || (inBefore == zs.avail_in && outBefore == zs.avail_out)))
      break;
  }
  const bool ended = ret == Z_STREAM_END;
  const bool full = zs.avail_out == 0;
  const size_t produced = cap - zs.avail_out;
  // Released before the checks below because Fail throws; the values they need are taken from the
  // stream first.
  inflateEnd(&zs);
  // Tested before the damage check, since a stream cut off by the full buffer has not ended either
  // and would be reported as damaged.
  if (full && !ended) d.Fail("unpacks to more data than its size holds");
  if (!ended) d.Fail(std::string("has damaged ") + (gzip ? "gzip" : "zlib") + " data");
  out.resize(produced);
  return out;
}

std::string Unzstd(const LayerDecode& d, const std::string& in, size_t cap) {
  std::string out(cap, '\0');
  ZSTD_DCtx* ctx = ZSTD_createDCtx();
  if (ctx == nullptr) d.Fail("data cannot be unpacked");
  // A frame may ask for a window up to 16 MB, no more.
  ZSTD_DCtx_setParameter(ctx, ZSTD_d_windowLogMax, 24);
  ZSTD_inBuffer src{in.data(), in.size(), 0};
  ZSTD_outBuffer dst{out.data(), cap, 0};
  size_t ret = 1;
  bool damaged = false;
  while (true) {
    const size_t inBefore = src.pos, outBefore = dst.pos;
    // A return of 0 means a frame is complete and fully written out. If input remains, the loop
    // goes on with the next frame.
    ret = ZSTD_decompressStream(ctx, &dst, &src);
    if (ZSTD_isError(ret)) {
      damaged = true;
      break;
    }
    // With the input used up, the work is done if the frame is complete, or if there was room left
    // in the output, which means the decoder has nothing more to give.
    if (src.pos == src.size && (ret == 0 || dst.pos < dst.size)) break;
    if (dst.pos == dst.size || (src.pos == inBefore && dst.pos == outBefore)) break;
  }
  ZSTD_freeDCtx(ctx);
  if (!damaged && dst.pos == dst.size && !(ret == 0 && src.pos == src.size))
    d.Fail("unpacks to more data than its size holds");
  // A non-zero ret without an error means the input ended in the middle of a frame.
  if (damaged || ret != 0) d.Fail("has damaged zstd data");
  out.resize(dst.pos);
  return out;
}

std::vector<uint32_t> GidsFromBytes(const LayerDecode& d, const std::string& bytes, size_t expected) {
  // The byte count must match exactly, so a layer that is too short is refused as firmly as one
  // that is too long.
  if (bytes.size() != expected * 4)
    d.Fail("holds " + std::to_string(bytes.size()) + " bytes of tile data where its size asks for " +
           std::to_string(expected) + " tiles (" + std::to_string(expected * 4) + " bytes)");
  std::vector<uint32_t> gids(expected);
  for (size_t i = 0; i < expected; ++i) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
    // Gids are stored low byte first and put together by shifts, so the result does not depend on
    // the machine's byte order. The bytes 5, 0, 0, 128 give 0x80000005.
    gids[i] = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  }
  return gids;
}

// Comma-separated gids; reading stops one past the expected count.
std::vector<uint32_t> ParseCsv(const LayerDecode& d, std::string_view text, size_t expected) {
  std::vector<uint32_t> gids;
  uint64_t value = 0;
  bool inNumber = false, pendingComma = false;
  // Closes the current number. A comma with no number before it, as in "1,,2" or at the very
  // start, fails here.
  auto finish = [&] {
    if (!inNumber) d.Fail("has CSV data with an empty entry");
    gids.push_back(static_cast<uint32_t>(value));
    value = 0;
    inNumber = false;
  };
  for (char c : text) {
    if (gids.size() > expected) break;
    if (c >= '0' && c <= '9') {
      // A number that follows another needs a comma between them, so "1 2" fails. Line breaks
      // after a comma are fine.
      if (pendingComma == false && inNumber == false && !gids.empty()) d.Fail("has CSV data without commas");
      value = value * 10 + static_cast<uint64_t>(c - '0');
      // Checked at each digit, so value stays far below the 64-bit limit however long the number
      // is.
      if (value > 0xFFFFFFFFu) d.Fail("has a gid beyond 32 bits");
      inNumber = true;
      pendingComma = false;
    } else if (c == ',') {
      finish();
      pendingComma = true;
    } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      if (inNumber) {
        finish();
        pendingComma = false;
      }
    } else {
      d.Fail("has CSV data with a character that is not a number");
    }
  }
  // The last number may end with the text itself. A comma after it is accepted too, since nothing
  // is pending then.
  if (inNumber) finish();
  if (gids.size() != expected)
    d.Fail((gids.size() > expected ? "holds more than " + std::to_string(expected) : "holds " + std::to_string(gids.size())) +
           " tiles where its size asks for " + std::to_string(expected));
  return gids;
}

}  // namespace

std::vector<uint32_t> DecodeLayerData(const TiledReadContext& ctx, const fs::path& file, std::string_view layer,
                                      const TiledRawData& data, size_t expected) {
  const LayerDecode d{file, "layer '" + std::string(layer) + "'"};
  if (data.encoding.empty()) {
    if (data.gids.size() != expected)
      d.Fail("holds " + std::to_string(data.gids.size()) + " tiles where its size asks for " + std::to_string(expected));
    return data.gids;
  }
  if (data.encoding == "csv") {
    if (!data.compression.empty()) d.Fail("has compressed CSV data");
    return ParseCsv(d, data.text, expected);
  }
  if (data.encoding != "base64") d.Fail("has an unknown encoding '" + data.encoding + "'");
  // Four bytes per cell, compared with the cap before any decoding: a 1000 × 1000 layer needs
  // 4,000,000 bytes. The CSV paths above return before this check.
  const size_t bytes = expected * 4;
  if (bytes > ctx.limits().maxDecompressedBytes)
    d.Fail("needs " + std::to_string(bytes) + " bytes of data, more than the cap of " +
           std::to_string(ctx.limits().maxDecompressedBytes));
  const std::string packed = DecodeBase64(d, data.text);
  if (data.compression.empty()) return GidsFromBytes(d, packed, expected);
  if (data.compression == "zlib" || data.compression == "gzip")
    return GidsFromBytes(d, Inflate(d, packed, bytes + 1, data.compression == "gzip"), expected);
  if (data.compression == "zstd") return GidsFromBytes(d, Unzstd(d, packed, bytes + 1), expected);
  d.Fail("has an unknown compression '" + data.compression + "'");
}

}  // namespace engine::tiled
