#include "tools/assetgen/dungeon_map.h"

#include <cstdint>
#include <sstream>
#include <vector>

#include "tools/assetgen/dungeon_tiles.h"
#include "tools/assetgen/output.h"

namespace assetgen {

namespace {

using namespace dungeon;

constexpr int kWidth = 21, kHeight = 12;
constexpr uint32_t kFirstGid = 1;
constexpr uint32_t kFlipH = 0x80000000u, kFlipV = 0x40000000u;

// Rows from the top, as the editor stores them. Walls and props: # wall, N window, T torch
// sconce (on the tile's bottom side), t the same flipped for a bottom wall, B banner,
// P pillar, p broken pillar, o barrel, c crates, f brazier, s statue, x table, w well.
const char* const kWalls[kHeight] = {
    "##T##NN#B#T####T##T##",
    "#...........#.......#",
    "#...........#.c...o.#",
    "#..P....P...#...f...#",
    "#...........#.......#",
    "#..................s#",
    "#...................#",
    "#...........#.......#",
    "#..P....p...#..w..o.#",
    "#...........#.x.....#",
    "#...........#......c#",
    "###t#####t######t####",
};
// Floors: M moss, C cracked, D drain, R rune; anything else a plain flagstone variant.
const char* const kFloors[kHeight] = {
    ".....................",
    ".....MM..............",
    "......M..............",
    "..........C..........",
    ".....................",
    "..C..................",
    "......R..........D...",
    "..........C..........",
    ".....................",
    ".....................",
    "...............C.....",
    ".....................",
};
// Decorations: W cobweb (top-left corner), V the same mirrored, ~ puddle, b bones, k skull,
// r rubble, i candles, m moss, z cracks.
const char* const kDecor[kHeight] = {
    ".....................",
    "W...m..m...V.W.....V.",
    "......~..............",
    "..............i......",
    "....z................",
    "...........i.........",
    ".....................",
    "...........r...z.....",
    ".........r...........",
    "..k.....r...........b",
    "..........b...k......",
    ".....................",
};

uint32_t Gid(int tile, uint32_t flips = 0) { return (kFirstGid + static_cast<uint32_t>(tile)) | flips; }

uint32_t WallGid(char c, int x, int y) {
    switch (c) {
        case 'N': return Gid(kWindow);
        case 'T': return Gid(kWallTorch);
        case 't': return Gid(kWallTorch, kFlipV);
        case 'B': return Gid(kWallBanner);
        case 'P': return Gid(kPillar);
        case 'p': return Gid(kPillarBroken);
        case 'o': return Gid(kBarrel);
        case 'c': return Gid(kCrates);
        case 'f': return Gid(kBrazier);
        case 's': return Gid(kStatue);
        case 'x': return Gid(kTable);
        case 'w': return Gid(kWell);
        case '#': {
            float h = Hash01(x, y, 701);
            if (h < 0.08f) return Gid(kWallMoss);
            if (h < 0.14f) return Gid(kWallCracked);
            if (h < 0.18f) return Gid(kWallVent);
            return Gid(h < 0.6f ? kWall : kWall + 1);
        }
        default: return 0;
    }
}

uint32_t FloorGid(char c, int x, int y) {
    switch (c) {
        case 'M': return Gid(kFloorMoss);
        case 'C': return Gid(kFloorCracked);
        case 'D': return Gid(kFloorDrain);
        case 'R': return Gid(kFloorRune);
        default: return Gid(kFloor + static_cast<int>(Hash01(x, y, 709) * 4) % 4);
    }
}

uint32_t DecorGid(char c) {
    switch (c) {
        case 'W': return Gid(kCobweb);
        case 'V': return Gid(kCobweb, kFlipH);
        case '~': return Gid(kPuddle);
        case 'b': return Gid(kBones);
        case 'k': return Gid(kSkull);
        case 'r': return Gid(kRubble);
        case 'i': return Gid(kCandles);
        case 'm': return Gid(kMossPatch);
        case 'z': return Gid(kCracks);
        default: return 0;
    }
}

// One layer's cells in the editor's CSV form: rows from the top, a comma after every value
// but the last.
template <class CellGid>
std::string Csv(CellGid cell) {
    std::ostringstream out;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            out << cell(x, y);
            if (x + 1 < kWidth || y + 1 < kHeight) out << ',';
        }
        out << '\n';
    }
    return out.str();
}

void Layer(std::ostream& out, int id, const char* name, const std::string& csv) {
    out << " <layer id=\"" << id << "\" name=\"" << name << "\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\">\n  <data encoding=\"csv\">\n"
        << csv << "</data>\n </layer>\n";
}

std::string MapXml() {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" renderorder=\"right-down\""
        << " width=\"" << kWidth << "\" height=\"" << kHeight << "\" tilewidth=\"" << kTilePixels
        << "\" tileheight=\"" << kTilePixels << "\" infinite=\"0\" nextlayerid=\"4\" nextobjectid=\"1\">\n"
        << " <tileset firstgid=\"" << kFirstGid << "\" source=\"dungeon.tsx\"/>\n";
    Layer(out, 1, "Floor", Csv([](int x, int y) { return FloorGid(kFloors[y][x], x, y); }));
    Layer(out, 2, "Walls", Csv([](int x, int y) { return WallGid(kWalls[y][x], x, y); }));
    Layer(out, 3, "Decor", Csv([](int x, int y) { return DecorGid(kDecor[y][x]); }));
    out << "</map>\n";
    return out.str();
}

// The class the scene looks tiles up by: where its torches, braziers, candles, the rune circle
// and the sun's window are.
const char* TileClass(int tile) {
    switch (tile) {
        case kWallTorch: return "torch";
        case kWindow: return "window";
        case kBrazier: return "brazier";
        case kCandles: return "candles";
        case kFloorRune: return "rune";
        default: return nullptr;
    }
}

void ShapeXml(std::ostream& out, int id, const TileShape& s) {
    out << "   <object id=\"" << id << "\" x=\"" << s.x << "\" y=\"" << s.y << "\"";
    if (s.polygon.empty()) {
        out << " width=\"" << s.w << "\" height=\"" << s.h << "\"/>\n";
        return;
    }
    out << ">\n    <polygon points=\"";
    for (std::size_t i = 0; i < s.polygon.size(); ++i)
        out << (i ? " " : "") << s.polygon[i].x << ',' << s.polygon[i].y;
    out << "\"/>\n   </object>\n";
}

std::string TileSetXml() {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<tileset version=\"1.10\" tiledversion=\"1.10.2\" name=\"dungeon\" tilewidth=\"" << kTilePixels
        << "\" tileheight=\"" << kTilePixels << "\" tilecount=\"" << kColumns * kRows << "\" columns=\"" << kColumns
        << "\">\n"
        << " <image source=\"dungeon_tiles.png\" width=\"" << kColumns * kTilePixels << "\" height=\""
        << kRows * kTilePixels << "\"/>\n";
    for (int tile = 0; tile < kColumns * kRows; ++tile) {
        std::vector<TileShape> shapes = CollisionShapes(tile);
        const char* type = TileClass(tile);
        if (shapes.empty() && !type) continue;
        out << " <tile id=\"" << tile << "\"";
        if (type) out << " type=\"" << type << "\"";
        if (shapes.empty()) {
            out << "/>\n";
            continue;
        }
        out << ">\n  <objectgroup draworder=\"index\" id=\"2\">\n";
        for (std::size_t i = 0; i < shapes.size(); ++i) ShapeXml(out, static_cast<int>(i) + 1, shapes[i]);
        out << "  </objectgroup>\n </tile>\n";
    }
    out << "</tileset>\n";
    return out.str();
}

}  // namespace

bool WriteDungeonMap(const std::string& root) {
    const std::string folder = root + "/Maps/";
    // Tiles meet edge to edge: no dither, so that a tile's border pixels match its neighbours'.
    bool ok = TileSheet().WritePng(folder + "dungeon_tiles.png", false);
    ok &= WriteText(folder + "dungeon.tsx", TileSetXml());
    ok &= WriteText(folder + "dungeon.tmx", MapXml());
    return ok;
}

}  // namespace assetgen
