#pragma once
#include <vector>

#include "tools/assetgen/image.h"
#include "tools/assetgen/paint.h"

// The showcase dungeon's tile set: stone floors, brick walls with a window and torch sconces,
// props that block light and movement, and see-through decorations, on one sheet of 8 × 4
// tiles. Tile ids are the sheet's cells in reading order, as the Tiled editor numbers them.
namespace assetgen::dungeon {

constexpr int kTilePixels = 64;
constexpr int kColumns = 8;
constexpr int kRows = 4;

enum Tile : int {
    kFloor = 0,  // 0..3: plain flagstone variants
    kFloorMoss = 4,
    kFloorCracked = 5,
    kFloorDrain = 6,
    kFloorRune = 7,
    kWall = 8,  // 8, 9: plain walls
    kWallMoss = 10,
    kWindow = 11,
    kWallCracked = 12,
    kWallTorch = 13,  // a sconce on the tile's bottom side; flipped vertically for a top side
    kWallBanner = 14,
    kWallVent = 15,
    kPillar = 16,
    kPillarBroken = 17,
    kBarrel = 18,
    kCrates = 19,
    kBrazier = 20,
    kStatue = 21,
    kTable = 22,
    kWell = 23,
    kBones = 24,
    kPuddle = 25,
    kRubble = 26,
    kCobweb = 27,
    kSkull = 28,
    kCandles = 29,
    kMossPatch = 30,
    kCracks = 31,
};

// A collision shape in pixels from the tile's top-left corner, y down (the editor's frame):
// a rectangle (x, y, w, h) when `polygon` is empty, else a polygon whose points are relative
// to (x, y).
struct TileShape {
    float x = 0, y = 0, w = 0, h = 0;
    std::vector<Vec> polygon;
};

// The collision shapes of a tile (none for floors and decorations).
std::vector<TileShape> CollisionShapes(int tile);
// Whether a tile is a floor (drawn on the floor layer).
bool IsFloor(int tile);

// The whole sheet, kColumns × kRows tiles.
Image TileSheet();
// A loose crate like the stacked ones, `bodyPixels` wide, centred on a picture `pixels` square.
Image CrateSprite(int pixels, float bodyPixels);

}  // namespace assetgen::dungeon
