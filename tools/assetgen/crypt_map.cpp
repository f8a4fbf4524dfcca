/*
 * Writes one small dungeon map as Tiled JSON, made from two character drawings and a list of light
 * objects. Each drawn character becomes a gid, with a hash of the cell choosing among the variants
 * of plain walls and floors. MapJson joins the floor layer, the wall layer and the objects into
 * one string, which is then written in a single call. The JSON is put together by hand, so the
 * helpers rely on their order for commas and closing brackets.
 */
#include "tools/assetgen/crypt_map.h"

#include <cstdint>
#include <sstream>
#include <vector>

#include "tools/assetgen/dungeon_tiles.h"
#include "tools/assetgen/output.h"

namespace assetgen {

namespace {

using namespace dungeon;

// Both drawings are indexed [y][x] up to these sizes, so each needs kHeight rows of at least
// kWidth characters; a shorter row would be read past its end.
constexpr int kWidth = 13, kHeight = 9;
// Used for the cells' gids and for the tile set entry in the map, which must agree or every tile
// shifts.
constexpr int kFirstGid = 1;

// Rows from the top. # wall, B banner, P pillar, s statue, o barrel, x table, c crates.
const char* const kWalls[kHeight] = {
    "######B######",
    "#.....#.....#",
    "#.P...#...o.#",
    "#.....#.....#",
    "#.....B.....#",
    "#...........#",
    "#.P...#..x..#",
    "#.....#....c#",
    "######s######",
};
// Floors: M moss, C cracked, D drain; anything else a plain flagstone variant.
const char* const kFloors[kHeight] = {
    ".............",
    "..M..........",
    ".........C...",
    "....C........",
    ".............",
    "......D......",
    "..........M..",
    ".....C.......",
    ".............",
};

int Gid(int tile) { return kFirstGid + tile; }

// The thresholds are tested from the lowest up, so each one only takes what the earlier ones left:
// a hash of 0.05 gives moss, 0.12 a crack, 0.3 kWall and 0.7 the tile after it.
int WallGid(char c, int x, int y) {
    switch (c) {
        case 'B': return Gid(kWallBanner);
        case 'P': return Gid(kPillar);
        case 's': return Gid(kStatue);
        case 'o': return Gid(kBarrel);
        case 'x': return Gid(kTable);
        case 'c': return Gid(kCrates);
        case '#': {
            const float h = Hash01(x, y, 811);
            if (h < 0.1f) return Gid(kWallMoss);
            if (h < 0.16f) return Gid(kWallCracked);
            return Gid(h < 0.6f ? kWall : kWall + 1);
        }
        // Gid 0 is an empty cell, so the floor shows through. A character with no case above ends
        // up here too, without any complaint.
        default: return 0;
    }
}

int FloorGid(char c, int x, int y) {
    switch (c) {
        case 'M': return Gid(kFloorMoss);
        case 'C': return Gid(kFloorCracked);
        case 'D': return Gid(kFloorDrain);
        // Needs four floor variants in a row from kFloor. A hash of 0.6 gives 2.4, cut to 2, so
        // kFloor + 2; the remainder brings a hash of exactly 1 back to variant 0 instead of the
        // tile after the last variant.
        default: return Gid(kFloor + static_cast<int>(Hash01(x, y, 821) * 4) % 4);
    }
}

// A custom property as the editor writes it in JSON.
struct Property {
    const char* name;
    const char* type;
    std::string value;  // JSON text: a number, true / false, or a quoted string
};

struct LightObject {
    int id;
    const char* name;
    const char* type;  // the object's class
    int x, y, width, height;  // pixels; a point when width and height are 0
    int gid;                  // a tile object's tile, else 0
    std::vector<Property> properties;
};

// Adds the quotes but escapes nothing, so the text must hold no quotes or backslashes of its own.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Lights placed in the editor: a warm flickering lantern in the west room, a cold ghost light
// shown additively in the east room, a green glow over the altar (a rectangle: lit at its
// centre), a candle in the doorway, and the pool by the west pillar glowing as a lit sprite.
std::vector<LightObject> Lights() {
    // Ids run from 1 without gaps, because MapJson derives the next free id from the number of
    // objects. Colours are written as Tiled does, alpha first. A rectangle's x and y are its top
    // left corner, so the altar's centre is (576 + 64, 352 + 32) = (640, 384), while a tile object
    // is placed by its bottom left, so the pool covers y 320 to 384.
    return {
        {1, "Crypt Lantern", "light", 224, 256, 0, 0, 0,
         {{"color", "color", Quoted("#ff8a5a2a")},
          {"lightSize", "float", "4.5"},
          {"textureSize", "string", Quoted("px256")},
          {"flickerRate", "float", "8"},
          {"flickerRangeMin", "float", "-0.08"},
          {"flickerRangeMax", "float", "0.08"}}},
        {2, "Ghost Light", "light", 608, 160, 0, 0, 0,
         {{"color", "color", Quoted("#ff3a5ab0")},
          {"lightSize", "float", "3.5"},
          {"textureSize", "string", Quoted("px256")},
          {"additive", "bool", "true"},
          {"additive_alpha", "float", "0.2"}}},
        {3, "Altar Glow", "light", 576, 352, 128, 64, 0,
         {{"color", "color", Quoted("#ff3c9a5a")},
          {"lightSize", "float", "3"},
          {"lightAlpha", "float", "0.8"},
          {"textureSize", "string", Quoted("px256")}}},
        {4, "Doorway Candle", "light", 416, 352, 0, 0, 0,
         {{"color", "color", Quoted("#ff6e4c1e")},
          {"lightSize", "float", "2"},
          {"textureSize", "string", Quoted("px128")},
          {"flickerRate", "float", "12"}}},
        {5, "Glowing Pool", "litSprite", 192, 384, 64, 64, Gid(kPuddle),
         {{"color", "color", Quoted("#ff40b0d0")}, {"alpha", "float", "0.9"}}},
    };
}

// Lists the cells row by row from the top, the order Tiled expects. Only cell (0, 0) goes without
// a leading comma, which leaves none at the end.
template <class CellGid>
std::string Data(CellGid cell) {
    std::ostringstream out;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) out << (x || y ? ", " : "") << cell(x, y);
    return out.str();
}

// Ends with a comma, so another layer must follow it; in MapJson the object layer closes the list.
void TileLayer(std::ostream& out, int id, const char* name, const std::string& data) {
    out << "        {\n         \"data\":[" << data << "],\n         \"height\":" << kHeight << ",\n         \"id\":" << id
        << ",\n         \"name\":\"" << name << "\",\n         \"opacity\":1,\n         \"type\":\"tilelayer\",\n"
        << "         \"visible\":true,\n         \"width\":" << kWidth << ",\n         \"x\":0,\n         \"y\":0\n"
        << "        },\n";
}

void Object(std::ostream& out, const LightObject& o, bool last) {
    out << "                {\n";
    if (o.gid) out << "                 \"gid\":" << o.gid << ",\n";
    out << "                 \"height\":" << o.height << ",\n                 \"id\":" << o.id
        << ",\n                 \"name\":\"" << o.name << "\",\n";
    // Only an object with neither size nor tile is marked as a point; a rectangle or a tile object
    // must not carry the flag.
    if (!o.width && !o.height && !o.gid) out << "                 \"point\":true,\n";
    out << "                 \"properties\":[\n";
    for (std::size_t i = 0; i < o.properties.size(); ++i) {
        const Property& p = o.properties[i];
        out << "                        {\n                         \"name\":\"" << p.name
            << "\",\n                         \"type\":\"" << p.type << "\",\n                         \"value\":"
            << p.value << "\n                        }" << (i + 1 < o.properties.size() ? "," : "") << "\n";
    }
    out << "                ],\n                 \"rotation\":0,\n                 \"type\":\"" << o.type
        << "\",\n                 \"visible\":true,\n                 \"width\":" << o.width
        << ",\n                 \"x\":" << o.x << ",\n                 \"y\":" << o.y << "\n                }"
        << (last ? "" : ",") << "\n";
}

// Layer ids are written out by hand as 1, 2 and 3, so a further layer needs its own id and a
// higher nextlayerid. The floor comes before the walls because Tiled draws layers in list order,
// later ones on top.
std::string MapJson() {
    const std::vector<LightObject> lights = Lights();
    std::ostringstream out;
    out << "{ \"compressionlevel\":-1,\n \"height\":" << kHeight << ",\n \"infinite\":false,\n \"layers\":[\n";
    TileLayer(out, 1, "Floor", Data([](int x, int y) { return FloorGid(kFloors[y][x], x, y); }));
    TileLayer(out, 2, "Walls", Data([](int x, int y) { return WallGid(kWalls[y][x], x, y); }));
    out << "        {\n         \"draworder\":\"topdown\",\n         \"id\":3,\n         \"name\":\"Lights\",\n"
        << "         \"objects\":[\n";
    for (std::size_t i = 0; i < lights.size(); ++i) Object(out, lights[i], i + 1 == lights.size());
    out << "            ],\n         \"opacity\":1,\n         \"type\":\"objectgroup\",\n         \"visible\":true,\n"
        << "         \"x\":0,\n         \"y\":0\n        }],\n"
        << " \"nextlayerid\":4,\n \"nextobjectid\":" << lights.size() + 1 << ",\n \"orientation\":\"orthogonal\",\n"
        << " \"properties\":[\n        {\n         \"name\":\"lightingProfile\",\n         \"type\":\"string\",\n"
        << "         \"value\":\"Lighting Showcase\"\n        }],\n"
        << " \"renderorder\":\"right-down\",\n \"tiledversion\":\"1.10.2\",\n \"tileheight\":" << kTilePixels
        << ",\n \"tilesets\":[\n        {\n         \"firstgid\":" << kFirstGid
        << ",\n         \"source\":\"dungeon.tsx\"\n        }],\n \"tilewidth\":" << kTilePixels
        << ",\n \"type\":\"map\",\n \"version\":\"1.10\",\n \"width\":" << kWidth << "\n}\n";
    return out.str();
}

}  // namespace

// The map names its tile set by a relative path, so dungeon.tsx has to lie in the same Maps
// folder.
bool WriteCryptMap(const std::string& root) { return WriteText(root + "/Maps/crypt.tmj", MapJson()); }

}  // namespace assetgen
