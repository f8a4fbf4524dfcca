// Maps made in Tiled. TiledLoad: reading a 256 × 256 map (65 536 cells, two tile layers — a
// floor and walls — and an object layer of 200 polygons) whose layer data is CSV (state.range(0) = 0), base64 over zlib
// (1) or over zstd (2). TiledBuild: making the engine objects of that map once loaded (textures,
// tiles, a Tilemap per layer, colliders), CPU only. TiledBuildHeavy: building a filled 512 × 512
// wall layer (state.range(0) = 0; its outline one loop) and a 512 × 512 checkerboard of walls (1;
// 131 072 loops, 524 288 edges) and stepping the physics once; "peak_MB" is the process's peak
// resident memory, meaningful when one of them runs alone (--benchmark_filter=TiledBuildHeavy/0).
// MergeHeavyOutline: the merged collision outline alone of a filled 2048 × 2048 layer (0) and of
// a 1024 × 1024 checkerboard (1), from the cells' squares.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/debug.h"
#include "engine/physics/physics2d.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "engine/tilemap/tiled/tiled_map_loader.h"
#include "engine/tilemap/outline_merge.h"
#include "engine/tilemap/tiled/tiled_fixture.h"
#include "engine/tilemap/tiled/tiled_tilemap_builder.h"
#include "support/heavy_maps.h"

namespace {

namespace fs = std::filesystem;
// Sets both the cell count that Data writes and the width and height in the map's header, so the
// two stay in step.
constexpr int kSide = 256;

// Takes three bytes at a time as one 24-bit number and emits it as four 6-bit digits. A short last
// group is filled with zero bits; its n bytes give n + 1 digits and the rest is '='. The single
// byte 77 becomes 77 << 16, whose digits are 19 and 16, so the result is "TQ==".
std::string Base64(const std::string& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = 0;
    // The cast to uint8_t matters where char is signed: a byte of 0x80 or more would otherwise
    // extend its sign over the bytes already gathered in v.
    for (size_t j = 0; j < 3; ++j) v = v << 8 | (j < n ? uint8_t(bytes[i + j]) : 0);
    for (size_t j = 0; j < 4; ++j) out += j <= n ? k[(v >> (18 - 6 * j)) & 63] : '=';
  }
  return out;
}

// Builds one layer's cells, row by row, as CSV text and as raw 32-bit ids at once, so every
// encoding carries the same map. It runs while the BenchMap is constructed, outside the timed
// loops.
std::string Data(int encoding, int layer) {
  std::string csv, raw;
  for (int i = 0; i < kSide * kSide; ++i) {
    const int x = i % kSide, y = i / kSide;
    // Floor: every tile of the set; walls (the tile with a collision shape): the border and a
    // broken wall every 16 rows.
    const bool wall = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1 || (y % 16 == 0 && x % 8 != 0);
    // Floor ids stay within 1 to 64, the range of the 64-tile set: cell (1, 1) has i = 257, and
    // (1799 + 1) % 64 = 8 gives id 9. Wall id 2 is the set's first id 1 plus local tile 1, the one
    // BenchMap gives a collision rectangle; 0 leaves the cell empty.
    const uint32_t gid = layer == 0 ? 1 + (i * 7 + y) % 64 : (wall ? 2 : 0);
    if (i) csv += ',';
    csv += std::to_string(gid);
    // Tiled's binary layer data is little-endian, so the low byte goes first whatever the host's
    // byte order.
    for (int b = 0; b < 4; ++b) raw.push_back(static_cast<char>(gid >> (8 * b)));
  }
  if (encoding == 0) return "<data encoding=\"csv\">" + csv + "</data>";
  std::string packed;
  if (encoding == 1) {
    // The size goes in as the room available, here the worst case, and comes back as the bytes
    // written; the second resize cuts off the unused tail.
    uLongf size = compressBound(raw.size());
    packed.resize(size);
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    packed.resize(size);
  } else {
    packed.resize(ZSTD_compressBound(raw.size()));
    packed.resize(ZSTD_compress(packed.data(), packed.size(), raw.data(), raw.size(), 3));
  }
  return std::string("<data encoding=\"base64\" compression=\"") + (encoding == 1 ? "zlib" : "zstd") + "\">" +
         Base64(packed) + "</data>";
}

// A map file and its tile picture in a temporary folder that lives as long as the object. The
// folder's name depends only on the process id, so keep one BenchMap alive at a time, and keep it
// alive while its file is being loaded.
struct BenchMap {
  fs::path root;
  fs::path file;
  explicit BenchMap(int encoding) {
    root = fs::temp_directory_path() / ("shadeball-tiled-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    // 64 × 64 pixels hold the 8 columns and 8 rows of 8-pixel tiles that the tileset below
    // declares.
    engine::Texture2D picture(64, 64);
    picture.SavePNG((root / "tiles.png").string());
    std::string objects = "<objectgroup id=\"3\" name=\"walls\">";
    // Squares of 8 pixels side by side: the last starts at x = 1592 and ends at 1600, inside the
    // map's 2048 pixels.
    for (int i = 0; i < 200; ++i)
      objects += "<object id=\"" + std::to_string(i + 1) + "\" x=\"" + std::to_string(i * 8) +
                 "\" y=\"16\"><polygon points=\"0,0 8,0 8,8 0,8\"/></object>";
    objects += "</objectgroup>";
    const std::string side = std::to_string(kSide);
    file = root / "bench.tmx";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a benchmark can load it.
    std::ofstream(file) << "<map orientation=\"orthogonal\" width=\"" << side << "\" height=\"" << side
                        << "\" tilewidth=\"8\" tileheight=\"8\" infinite=\"0\"><tileset firstgid=\"1\" name=\"t\" "
                           "tilewidth=\"8\" tileheight=\"8\" tilecount=\"64\" columns=\"8\"><image source=\"tiles.png\" "
                           "width=\"64\" height=\"64\"/><tile id=\"1\"><objectgroup><object id=\"1\" x=\"0\" y=\"0\" "
                           "width=\"8\" height=\"8\"/></objectgroup></tile></tileset><layer id=\"1\" name=\"floor\" "
                           "width=\""
                        << side << "\" height=\"" << side << "\">" << Data(encoding, 0)
                        << "</layer><layer id=\"2\" name=\"walls\" width=\"" << side << "\" height=\"" << side << "\">"
                        << Data(encoding, 1) << "</layer>" << objects << "</map>";
  }
  ~BenchMap() {
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// The map is written once before the loop; each iteration times a full load from disk and the
// release of its result.
void TiledLoad(benchmark::State& state) {
  engine::Debug::SetStderrEnabled(false);
  const BenchMap map(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto result = engine::tiled::TiledMapLoader::Load(map.file, map.root);
    if (!result.ok()) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(result);
  }
  state.SetLabel(state.range(0) == 0 ? "csv" : state.range(0) == 1 ? "zlib" : "zstd");
}
BENCHMARK(TiledLoad)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Loads once, outside the timing, and builds from the same loaded map in every iteration; the
// layer encoding therefore has no effect on the measured time.
void TiledBuild(benchmark::State& state) {
  engine::Debug::SetStderrEnabled(false);
  const BenchMap map(1);
  const auto loaded = engine::tiled::TiledMapLoader::Load(map.file, map.root);
  if (!loaded.ok()) {
    state.SkipWithError(loaded.error.c_str());
    return;
  }
  for (auto _ : state) {
    auto build = engine::tiled::TiledTilemapBuilder::Build(*loaded.map);
    benchmark::DoNotOptimize(build);
    // The world is emptied with the clock stopped, so each build starts without the previous one's
    // objects and their removal is not counted.
    state.PauseTiming();
    engine::World::Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(TiledBuild)->Unit(benchmark::kMillisecond);

void TiledBuildHeavy(benchmark::State& state) {
  engine::Debug::SetStderrEnabled(false);
  tiled_test::TiledFolder folder;
  const bool checker = state.range(0) == 1;
  const auto file = heavy_maps::Write(folder.root(), "heavy", checker ? heavy_maps::Checkerboard(512) : heavy_maps::Filled(512));
  const auto loaded = engine::tiled::TiledMapLoader::Load(file, folder.root());
  if (!loaded.ok()) {
    state.SkipWithError(loaded.error.c_str());
    return;
  }
  for (auto _ : state) {
    auto build = engine::tiled::TiledTilemapBuilder::Build(*loaded.map);
    // This step is inside the timed part, so the result covers building and the first physics step
    // together.
    engine::Physics2D::Simulate(0.02f);  // the physics takes the colliders in
    benchmark::DoNotOptimize(build);
    state.PauseTiming();
    engine::World::Clear();
    state.ResumeTiming();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes, hence the division. It is a high-water mark that never
  // falls, so a later run also shows an earlier, larger peak.
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.SetLabel(checker ? "512² checkerboard" : "512² filled");
}
// The count is fixed at three iterations instead of being chosen by the library from the running
// time.
BENCHMARK(TiledBuildHeavy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The squares are made before the loop, so only the merge and the release of its outline are
// timed: 4 194 304 squares for the filled layer, 524 288 for the checkerboard, which keeps the
// cells where x + y is odd.
void MergeHeavyOutline(benchmark::State& state) {
  const bool checker = state.range(0) == 1;
  const int side = checker ? 1024 : 2048;
  std::vector<std::vector<engine::Vector2>> squares;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (!checker || (x + y) % 2 == 1) {
        // Whole numbers up to 2048 are exact in a float, so neighbouring squares have identical
        // shared corners.
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        squares.push_back({{fx, fy}, {fx + 1, fy}, {fx + 1, fy + 1}, {fx, fy + 1}});
      }
  size_t loops = 0;
  for (auto _ : state) {
    auto outline = engine::MergeOutlines(squares, 1.0f / 4096);
    loops = outline.size();
    benchmark::DoNotOptimize(outline);
  }
  state.counters["loops"] = static_cast<double>(loops);
  state.SetLabel(checker ? "1024² checkerboard" : "2048² filled");
}
BENCHMARK(MergeHeavyOutline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
