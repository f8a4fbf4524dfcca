/*
 * Checks that the loader turns TMX and JSON maps into the same TiledMap, and that input it will
 * not take gives no map and one logged error. Map text comes mostly from the fixture's TmxMap,
 * TmxData, JsonMap and JsonData, is written into a TiledFolder and is loaded with a root folder
 * that bounds the paths a map may name. The tests of good maps then read layers, cells, tile sets,
 * shapes and properties from the result. The tests of refusals feed tables of cases to
 * ExpectRefused, which compares the returned error with the log.
 */
#include "engine/tilemap/tiled/tiled_map_loader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "engine/core/debug.h"
#include "engine/render/texture.h"
#include "engine/tilemap/tiled/tiled_fixture.h"

namespace {

using namespace engine::tiled;
using namespace tiled_test;
namespace fs = std::filesystem;

// Holds an empty cell, 0, and the highest gid of the fixture's default tile set, 16; a further
// test has gid 17 refused.
const std::vector<uint32_t> kGids = {1, 2, 0, 16, 5, 6};  // 3 × 2

struct DataCase {
  bool json;
  const char* encoding;
  const char* compression;
};

class TiledDataTest : public ::testing::TestWithParam<DataCase> {};

// The expectations do not depend on the parameter, so two formats that read differently cannot
// both pass.
TEST_P(TiledDataTest, EveryEncodingGivesTheSameCells) {
  const DataCase c = GetParam();
  TiledFolder folder;
  // The extension goes with the format of the text: .tmj for JSON, .tmx for XML.
  const fs::path file = c.json ? folder.Write("m.tmj", JsonMap(3, 2, JsonData(kGids, c.encoding, c.compression)))
                               : folder.Write("m.tmx", TmxMap(3, 2, TmxData(kGids, c.encoding, c.compression)));
  const TiledLoadResult r = TiledMapLoader::Load(file, folder.root());
  // An ASSERT, because the next line dereferences the map, which a failed load does not have.
  ASSERT_TRUE(r.ok()) << r.error;
  const TiledMap& m = *r.map;
  EXPECT_EQ(m.orientation, TiledOrientation::Orthogonal);
  EXPECT_EQ(m.width, 3);
  EXPECT_EQ(m.height, 2);
  EXPECT_EQ(m.tileWidth, 8);
  ASSERT_EQ(m.layers.size(), 1u);
  EXPECT_EQ(m.layers[0].name, "ground");
  EXPECT_EQ(m.layers[0].gids, kGids);
  // Cell takes the column, then the row: (0, 1) is index 1 × 3 + 0 = 3 in the list, which holds
  // 16.
  EXPECT_EQ(m.layers[0].Cell(0, 1).gid, 16u);  // row 0 is the top row, as written
  ASSERT_EQ(m.tileSets.size(), 1u);
  EXPECT_EQ(m.tileSets[0].image, folder.root() / "tiles.png");
}

// Five ways of storing the cells, each once as TMX and once as JSON, make ten runs.
INSTANTIATE_TEST_SUITE_P(Formats, TiledDataTest,
                         ::testing::Values(DataCase{false, "csv", ""}, DataCase{false, "base64", ""},
                                           DataCase{false, "base64", "zlib"}, DataCase{false, "base64", "gzip"},
                                           DataCase{false, "base64", "zstd"}, DataCase{true, "csv", ""},
                                           DataCase{true, "base64", ""}, DataCase{true, "base64", "zlib"},
                                           DataCase{true, "base64", "gzip"}, DataCase{true, "base64", "zstd"}));

TEST(TiledMapLoader, FlipBitsAreKeptAndClearedForTheLookup) {
  TiledFolder folder;
  // A 2 × 2 layer: one flip, two flips, all three on the set's last gid, and the hexagonal
  // rotation bit, which is none of the three flips.
  const std::vector<uint32_t> gids = {3 | kTiledFlipHorizontal, 3 | kTiledFlipVertical | kTiledFlipDiagonal,
                                      16 | kTiledFlipHorizontal | kTiledFlipVertical | kTiledFlipDiagonal,
                                      2 | kTiledRotateHexagonal};
  const auto r = TiledMapLoader::Load(folder.Write("m.tmx", TmxMap(2, 2, TmxData(gids, "base64", "zlib"))), folder.root());
  ASSERT_TRUE(r.ok()) << r.error;
  const TiledLayer& l = r.map->layers[0];
  // The layer stores the gids with their bits. Only Cell takes them apart.
  EXPECT_EQ(l.gids, gids);
  const TiledCell a = l.Cell(0, 0), b = l.Cell(1, 0), c = l.Cell(0, 1), d = l.Cell(1, 1);
  EXPECT_EQ(a.gid, 3u);
  EXPECT_TRUE(a.flipHorizontal && !a.flipVertical && !a.flipDiagonal);
  EXPECT_EQ(b.gid, 3u);
  EXPECT_TRUE(!b.flipHorizontal && b.flipVertical && b.flipDiagonal);
  EXPECT_EQ(c.gid, 16u);
  EXPECT_TRUE(c.flipHorizontal && c.flipVertical && c.flipDiagonal);
  // The hexagonal bit must be cleared from the gid as well. Left in, it would make gid 2 a huge
  // number that lies in no tile set.
  EXPECT_EQ(d.gid, 2u);
  EXPECT_TRUE(!d.flipHorizontal && !d.flipVertical && !d.flipDiagonal);
  // The raw gid still has its three flip bits here, so TileSetFor has to mask them itself before
  // it looks for gid 16.
  EXPECT_EQ(r.map->TileSetFor(l.RawGid(0, 1)), &r.map->tileSets[0]);
}

// Two tile sets, one embedded and one in a file of each format; per-tile collision shapes.
TEST(TiledMapLoader, SeveralTileSetsEmbeddedAndExternal) {
  // The map is TMX in both rounds. Only the format of the external tile set changes, and the
  // checks below are the same for both.
  for (const bool tsj : {false, true}) {
    SCOPED_TRACE(tsj ? "tsj" : "tsx");
    TiledFolder folder;
    folder.Write("sets/walls.tsx",
                 "<?xml version=\"1.0\"?>\n<tileset name=\"walls\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"6\" "
                 "columns=\"3\" margin=\"1\" spacing=\"2\">\n <image source=\"../img/walls.png\" width=\"31\" "
                 "height=\"21\"/>\n <tile id=\"4\" type=\"wall\"><objectgroup>\n  <object id=\"1\" x=\"0\" y=\"4\" "
                 "width=\"8\" height=\"4\"/>\n  <object id=\"2\" x=\"1\" y=\"1\"><polygon points=\"0,0 6,0 "
                 "3,5\"/></object>\n  <object id=\"3\" x=\"0\" y=\"0\" width=\"8\" height=\"8\"><ellipse/></object>\n "
                 "</objectgroup></tile>\n</tileset>\n");
    // The same set as the XML one. Here the ellipse is a flag, and polygon points are objects with
    // x and y instead of one string.
    folder.Write("sets/walls.tsj",
                 R"({"type": "tileset", "name": "walls", "tilewidth": 8, "tileheight": 8, "tilecount": 6,
                     "columns": 3, "margin": 1, "spacing": 2, "image": "../img/walls.png", "imagewidth": 31,
                     "imageheight": 21, "tiles": [{"id": 4, "type": "wall", "objectgroup": {"objects": [
                       {"id": 1, "x": 0, "y": 4, "width": 8, "height": 4},
                       {"id": 2, "x": 1, "y": 1, "polygon": [{"x": 0, "y": 0}, {"x": 6, "y": 0}, {"x": 3, "y": 5}]},
                       {"id": 3, "x": 0, "y": 0, "width": 8, "height": 8, "ellipse": true}]}}]})");
    // The first set covers gids 1 to 16. The second has six tiles from 17 on, so it covers 17 to
    // 22.
    const std::string sets = std::string(" <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"8\" tileheight=\"8\" "
                                         "tilecount=\"16\" columns=\"4\"><image source=\"tiles.png\" width=\"32\" "
                                         "height=\"32\"/></tileset>\n <tileset firstgid=\"17\" source=\"sets/walls.") +
                             (tsj ? "tsj" : "tsx") + "\"/>\n";
    // Gid 21 is tile 21 - 17 = 4 of the second set, the one with collision shapes.
    const auto r = TiledMapLoader::Load(folder.Write("m.tmx", TmxMap(2, 1, TmxData({21, 1}, "csv", ""), "",
                                                                      "orthogonal", sets)),
                                        folder.root());
    ASSERT_TRUE(r.ok()) << r.error;
    const TiledMap& m = *r.map;
    ASSERT_EQ(m.tileSets.size(), 2u);
    const TiledTileSet* walls = m.TileSetFor(21);
    ASSERT_EQ(walls, &m.tileSets[1]);
    // The last gid before the second set begins still belongs to the first.
    EXPECT_EQ(m.TileSetFor(16), &m.tileSets[0]);
    // The second set ends at 17 + 6 - 1 = 22. A gid past it must give null and not fall back to
    // the nearest set below.
    EXPECT_EQ(m.TileSetFor(23), nullptr);
    EXPECT_EQ(walls->source.filename(), tsj ? "walls.tsj" : "walls.tsx");
    // The picture's path is taken from the folder of the tile set's file, not of the map:
    // sets/../img/walls.png becomes img/walls.png.
    EXPECT_EQ(walls->image, folder.root() / "img/walls.png");
    // Local tile 4: column 1, row 1 with a margin of 1 and a spacing of 2.
    EXPECT_EQ(walls->TileRect(4), (engine::Rect{11, 11, 8, 8}));
    // FindTile takes the local id, not the gid.
    const TiledTile* tile = walls->FindTile(4);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->type, "wall");
    ASSERT_EQ(tile->collision.size(), 3u);
    // A rectangle becomes its four corners, from the top-left one and clockwise on screen: 8 wide
    // and 4 high at (0, 4).
    EXPECT_EQ(tile->collision[0].points,
              (std::vector<engine::Vector2>{{0, 4}, {8, 4}, {8, 8}, {0, 8}}));
    // Polygon points are relative to their object. With the object at (1, 1), the point (3, 5)
    // becomes (4, 6).
    EXPECT_EQ(tile->collision[1].points, (std::vector<engine::Vector2>{{1, 1}, {7, 1}, {4, 6}}));
    EXPECT_EQ(tile->collision[2].kind, TiledShape::Kind::Ellipse);
    // An ellipse is stored as a ring of points. In an 8 × 8 box each of them lies 4 pixels from
    // the centre (4, 4).
    ASSERT_EQ(tile->collision[2].points.size(), size_t(TiledShape::kEllipseSegments));
    for (engine::Vector2 p : tile->collision[2].points)
      EXPECT_NEAR((p - engine::Vector2{4, 4}).magnitude(), 4.0f, 1e-4f);
    // The set has a tile 3, but its file says nothing about it, so there is no entry to return.
    EXPECT_EQ(walls->FindTile(3), nullptr);
  }
}

TEST(TiledMapLoader, ObjectLayersInMapPixelsWithOffsetsAndGroups) {
  TiledFolder folder;
  // The group sets an offset and is hidden. The object layer inside adds its own offset and does
  // not mention visibility.
  const std::string objects =
      " <group name=\"g\" offsetx=\"100\" offsety=\"0\" visible=\"0\">\n"
      "  <objectgroup id=\"2\" name=\"solid\" offsetx=\"10\" offsety=\"20\">\n"
      "   <object id=\"1\" name=\"box\" type=\"crate\" x=\"0\" y=\"0\" width=\"4\" height=\"2\" rotation=\"90\"/>\n"
      "   <object id=\"2\" x=\"5\" y=\"5\"><polygon points=\"0,0 10,0 10,10\"/></object>\n"
      "   <object id=\"3\" x=\"1\" y=\"2\"><polyline points=\"0,0 3,4\"/></object>\n"
      "  </objectgroup>\n </group>\n";
  const auto r = TiledMapLoader::Load(folder.Write("m.tmx", TmxMap(1, 1, TmxData({0}, "csv", ""), objects)), folder.root());
  ASSERT_TRUE(r.ok()) << r.error;
  // The fixture's tile layer and the object layer. The group is not a layer of its own; what it
  // sets passes to the layers in it.
  ASSERT_EQ(r.map->layers.size(), 2u);
  const TiledLayer& l = r.map->layers[1];
  EXPECT_EQ(l.kind, TiledLayer::Kind::Objects);
  // Offsets add up through the group: 100 + 10 across and 0 + 20 down.
  EXPECT_EQ(l.offset, (engine::Vector2{110, 20}));
  // Hidden because the group is, though the layer itself does not say so.
  EXPECT_FALSE(l.visible);
  ASSERT_EQ(l.objects.size(), 3u);
  const TiledShape& box = l.objects[0];
  EXPECT_EQ(box.name, "box");
  EXPECT_EQ(box.type, "crate");
  // Turned a quarter clockwise (y down) about its top-left corner.
  const std::vector<engine::Vector2> corners = {{0, 0}, {0, 4}, {-2, 4}, {-2, 0}};
  // Turned by 90 degrees, (x, y) goes to (-y, x): the corner (4, 0) of the 4 × 2 box lands on (0,
  // 4), and (4, 2) on (-2, 4).
  ASSERT_EQ(box.points.size(), 4u);
  // Compared with a tolerance, since a rotation computed in floats need not land exactly on whole
  // numbers.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(box.points[i].x, corners[i].x, 1e-4f);
    EXPECT_NEAR(box.points[i].y, corners[i].y, 1e-4f);
  }
  EXPECT_EQ(l.objects[1].kind, TiledShape::Kind::Polygon);
  // The object's position (5, 5) is added to each point, but the layer's offset is not: it stays
  // in l.offset for whoever uses the points.
  EXPECT_EQ(l.objects[1].points, (std::vector<engine::Vector2>{{5, 5}, {15, 5}, {15, 15}}));
  EXPECT_EQ(l.objects[2].kind, TiledShape::Kind::Polyline);
  // A polyline has no edge from its last point back to the first.
  EXPECT_FALSE(l.objects[2].closed());
  EXPECT_EQ(l.objects[2].points, (std::vector<engine::Vector2>{{1, 2}, {4, 6}}));
}

TEST(TiledMapLoader, JsonObjectLayersMatchTmx) {
  TiledFolder folder;
  // Starts with a comma because JsonMap puts it after the tile layer in the array of layers. The
  // figures are those of the TMX test above.
  const std::string layer =
      R"(, {"type": "objectgroup", "id": 2, "name": "solid", "offsetx": 10, "offsety": 20, "objects": [
           {"id": 2, "x": 5, "y": 5, "polygon": [{"x": 0, "y": 0}, {"x": 10, "y": 0}, {"x": 10, "y": 10}]},
           {"id": 3, "x": 1, "y": 2, "polyline": [{"x": 0, "y": 0}, {"x": 3, "y": 4}]}]})";
  // The extension .json is read as a map too, like .tmj.
  const auto r = TiledMapLoader::Load(folder.Write("m.json", JsonMap(1, 1, JsonData({0}, "csv", ""), layer)), folder.root());
  ASSERT_TRUE(r.ok()) << r.error;
  const TiledLayer& l = r.map->layers[1];
  ASSERT_EQ(l.objects.size(), 2u);
  EXPECT_EQ(l.objects[0].points, (std::vector<engine::Vector2>{{5, 5}, {15, 5}, {15, 15}}));
  EXPECT_EQ(l.objects[1].points, (std::vector<engine::Vector2>{{1, 2}, {4, 6}}));
  EXPECT_EQ(l.offset, (engine::Vector2{10, 20}));
}

// Custom properties of the map and of objects, as written: the type the file names ("string"
// when none), the value as text. Both formats, and the JSON form of editors before 1.2.
TEST(TiledMapLoader, PropertiesOfTheMapAndItsObjects) {
  TiledFolder folder;
  // Values come as an attribute or, for the one with a line break, as the element's text. The
  // class property nests further properties instead of a value.
  const std::string props = "<properties><property name=\"size\" type=\"float\" value=\"2.5\"/>"
                            "<property name=\"on\" type=\"bool\" value=\"true\"/>"
                            "<property name=\"tint\" type=\"color\" value=\"#ff204060\"/>"
                            "<property name=\"text\">two\nlines</property>"
                            "<property name=\"group\" type=\"class\" propertytype=\"g\"><properties>"
                            "<property name=\"inner\" value=\"x\"/></properties></property></properties>";
  // The object gives its type as "class" here, while the older form below writes "type". Both must
  // end in the same field.
  std::string tmx = TmxMap(1, 1, TmxData({0}, "csv", ""), "<objectgroup id=\"2\"><object id=\"4\" class=\"light\">" +
                                                              props + "<point/></object></objectgroup>");
  // Placed before the first tile set, so that the property is a child of the map element.
  tmx.insert(tmx.find("<tileset"), "<properties><property name=\"lightingProfile\" value=\"Lighting Sun\"/></properties>");
  // Here 2.5 and true are a JSON number and a JSON boolean, yet they must come out as the same
  // text as in TMX.
  const std::string jsonProps = R"("properties": [{"name": "size", "type": "float", "value": 2.5},
      {"name": "on", "type": "bool", "value": true}, {"name": "tint", "type": "color", "value": "#ff204060"},
      {"name": "text", "type": "string", "value": "two\nlines"},
      {"name": "group", "type": "class", "propertytype": "g", "value": {"inner": "x"}}])";
  std::string json = JsonMap(1, 1, JsonData({0}, "csv", ""),
                             R"(, {"type": "objectgroup", "id": 2, "objects": [{"id": 4, "class": "light", "point": true, )" +
                                 jsonProps + "}]}");
  // Position 1 is just behind the opening brace, which makes the properties the first member of
  // the map.
  json.insert(1, R"("properties": [{"name": "lightingProfile", "type": "string", "value": "Lighting Sun"}], )");
  // The older form is one object from names to values, with the types in a second object beside
  // it. It has no class property.
  std::string old = JsonMap(1, 1, JsonData({0}, "csv", ""),
                            R"(, {"type": "objectgroup", "id": 2, "objects": [{"id": 4, "type": "light", "point": true,
      "properties": {"size": 2.5, "on": true, "tint": "#ff204060", "text": "two\nlines"},
      "propertytypes": {"size": "float", "on": "bool", "tint": "color", "text": "string"}}]})");
  // No types are given for the map's property, so its type must fall back to "string".
  old.insert(1, R"("properties": {"lightingProfile": "Lighting Sun"}, )");
  for (const auto& [name, text] : {std::pair{"m.tmx", tmx}, std::pair{"m.tmj", json}, std::pair{"old.json", old}}) {
    SCOPED_TRACE(name);
    const auto r = TiledMapLoader::Load(folder.Write(name, text), folder.root());
    ASSERT_TRUE(r.ok()) << r.error;
    // Exactly one: the properties of the object must not end up among those of the map.
    ASSERT_EQ(r.map->properties.size(), 1u);
    EXPECT_EQ(r.map->properties[0].type, "string");
    EXPECT_EQ(r.map->properties[0].value, "Lighting Sun");
    const TiledShape& o = r.map->layers[1].objects.at(0);
    EXPECT_EQ(o.type, "light");
    // What the three files have in common. The class property is checked apart, further down.
    const std::pair<const char*, const char*> expected[] = {
        {"size", "2.5"}, {"on", "true"}, {"tint", "#ff204060"}, {"text", "two\nlines"}};
    for (const auto& [property, value] : expected) {
      const TiledProperty* p = FindProperty(o.properties, property);
      ASSERT_NE(p, nullptr) << property;
      EXPECT_EQ(p->value, value) << property;
    }
    EXPECT_EQ(FindProperty(o.properties, "size")->type, "float");
    EXPECT_EQ(FindProperty(o.properties, "text")->type, "string");
    // The older file has no such property, hence the condition. Where there is one, its type is
    // kept and its value is empty text; the nested members are not put into it.
    if (const TiledProperty* group = FindProperty(o.properties, "group")) {
      EXPECT_EQ(group->type, "class");
      EXPECT_EQ(group->value, "");
    }
  }
}

// A refusal: no map, one error line that names the file and says why.
void ExpectRefused(const fs::path& file, const fs::path& root, const std::string& why, const TiledLimits& limits = {}) {
  // The capture has to stand before the load, or the error line would be missed. The checks are
  // EXPECTs, so a failing case does not end the caller's loop.
  engine::LogCapture log;
  const TiledLoadResult r = TiledMapLoader::Load(file, root, limits);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find(file.string()), std::string::npos) << r.error;
  EXPECT_NE(r.error.find(why), std::string::npos) << r.error;
  // One line in the log and no more, and it has to contain the very text that the result carries.
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
  EXPECT_TRUE(log.Contains(r.error));
}

TEST(TiledMapLoader, PathsLeavingTheRootAreRefused) {
  TiledFolder folder;
  // The root passed to the loader is this subfolder, so files directly in the TiledFolder lie
  // outside it.
  const fs::path maps = folder.root() / "maps";
  // A file that exists and is well formed, so a refusal must come from where it lies and not from
  // its contents.
  folder.Write("outside.tsx", "<tileset name=\"o\" tilewidth=\"8\" tileheight=\"8\"><image source=\"o.png\"/></tileset>");
  const std::string embedded = "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"1\" columns=\"1\">";
  // "named" is what the error has to contain: the path as the map writes it or, for the absolute
  // one, the reason.
  struct Case {
    const char* name;
    std::string tileSets;
    const char* named;
  };
  fs::create_directories(maps / "inside");
  // By its name the link lies inside the root; only its target does not. A check of the path's
  // text alone would let it through.
  fs::create_symlink(folder.root() / "outside.tsx", maps / "inside" / "link.tsx");
  // The image path goes into a folder of the root and then two steps up, from maps/inside to the
  // root's parent.
  const std::vector<Case> cases = {
      {"dotdot", "<tileset firstgid=\"1\" source=\"../outside.tsx\"/>", "../outside.tsx"},
      {"absolute", "<tileset firstgid=\"1\" source=\"" + (folder.root() / "outside.tsx").string() + "\"/>", "absolute"},
      {"symlink", "<tileset firstgid=\"1\" source=\"inside/link.tsx\"/>", "inside/link.tsx"},
      {"image", embedded + "<image source=\"inside/../../o.png\"/></tileset>", "inside/../../o.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The map is written inside the root, so the refusal has to come from the path it names.
    const fs::path file = folder.Write(std::string("maps/") + c.name + ".tmx",
                                       TmxMap(1, 1, TmxData({0}, "csv", ""), "", "orthogonal", c.tileSets));
    ExpectRefused(file, maps, c.named);
  }
  // The map itself outside the root.
  ExpectRefused(folder.Write("m.tmx", TmxMap(1, 1, TmxData({0}, "csv", ""))), maps, "outside");
}

TEST(TiledMapLoader, DataThatDoesNotFitTheSizeIsRefused) {
  TiledFolder folder;
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  // A 3 × 2 layer needs six cells, so these are one too few and one too many.
  const std::vector<uint32_t> five = {1, 1, 1, 1, 1}, seven = {1, 1, 1, 1, 1, 1, 1};
  // A cell takes 4 bytes: five make the 20 bytes named in the error where 24 are needed, and seven
  // unpack to 28. Gid 17 is at index 5, which is column 2 of row 1.
  const std::vector<Case> cases = {
      {"short.tmx", TmxMap(3, 2, TmxData(five, "csv", "")), "holds 5 tiles where its size asks for 6"},
      {"long.tmx", TmxMap(3, 2, TmxData(seven, "csv", "")), "holds more than 6 tiles"},
      {"short64.tmx", TmxMap(3, 2, TmxData(five, "base64", "")), "holds 20 bytes of tile data"},
      {"longz.tmx", TmxMap(3, 2, TmxData(seven, "base64", "zlib")), "unpacks to more data"},
      {"longzstd.tmj", JsonMap(3, 2, JsonData(seven, "base64", "zstd")), "unpacks to more data"},
      {"short.tmj", JsonMap(3, 2, JsonData(five, "csv", "")), "holds 5 tiles"},
      {"gid.tmx", TmxMap(3, 2, TmxData({1, 2, 3, 4, 5, 17}, "csv", "")), "cell (2, 1): gid 17 lies in no tile set"},
      {"tilesize.tmx",
       TmxMap(1, 1, TmxData({0}, "csv", ""), "", "orthogonal",
              "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"0\" tileheight=\"8\"><image source=\"t.png\"/></tileset>"),
       "non-positive tile size"},
      {"mapsize.tmj", JsonMap(0, 2, JsonData({}, "csv", "")), "non-positive size"},
      {"damaged.tmx", TmxMap(3, 2, "<data encoding=\"base64\" compression=\"zlib\">AAAAAAAA</data>"), "damaged zlib"},
      {"badcsv.tmx", TmxMap(3, 2, "<data encoding=\"csv\">1,2,x,4,5,6</data>"), "not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(folder.Write(c.name, c.text), folder.root(), c.why);
  }
}

TEST(TiledMapLoader, CapsAreRefused) {
  TiledFolder folder;
  // Each case below goes over one of these caps, and the expected text tells which one answered.
  TiledLimits small;
  small.maxCells = 8;
  small.maxTileSets = 1;
  small.maxLayers = 2;
  small.maxObjects = 2;
  small.maxPolygonPoints = 3;
  small.maxDecompressedBytes = 16;
  small.maxProperties = 2;
  // Three objects in one layer go over the object cap of 2 without touching the layer cap.
  const std::string obj = "<objectgroup id=\"2\"><object id=\"1\"/><object id=\"2\"/><object id=\"3\"/></objectgroup>";
  const std::string set = "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" "
                          "columns=\"2\"><image source=\"t.png\"/></tileset>";
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  // The tile layer counts towards the layer cap, so two object layers make three. Five cells stay
  // under the cell cap of 8 but need 5 × 4 = 20 bytes, more than the 16 allowed.
  const std::vector<Case> cases = {
      {"cells.tmx", TmxMap(3, 3, TmxData(std::vector<uint32_t>(9, 0), "csv", "")), "more than the cap of 8"},
      {"sets.tmx", TmxMap(1, 1, TmxData({0}, "csv", ""), "", "orthogonal", set + set), "more than 1 tile sets"},
      {"layers.tmx", TmxMap(1, 1, TmxData({0}, "csv", ""), "<objectgroup id=\"2\"/><objectgroup id=\"3\"/>"),
       "more than 2 layers"},
      {"objects.tmx", TmxMap(1, 1, TmxData({0}, "csv", ""), obj), "more than 2 objects"},
      {"points.tmx",
       TmxMap(1, 1, TmxData({0}, "csv", ""),
              "<objectgroup><object id=\"7\"><polygon points=\"0,0 1,0 1,1 0,1\"/></object></objectgroup>"),
       "object 7 has more than 3 points"},
      {"bytes.tmx", TmxMap(5, 1, TmxData(std::vector<uint32_t>(5, 0), "base64", "zlib")), "more than the cap of 16"},
      {"properties.tmx",
       TmxMap(1, 1, TmxData({0}, "csv", ""),
              "<objectgroup><object id=\"1\"><properties><property name=\"a\"/><property name=\"b\"/>"
              "<property name=\"c\"/></properties></object></objectgroup>"),
       "more than 2 custom properties"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(folder.Write(c.name, c.text), folder.root(), c.why, small);
  }
}

// A small zlib stream that would unpack to 16 MB: the inflater stops at the layer's size.
TEST(TiledMapLoader, ZipBombStopsAtTheLayerSize) {
  TiledFolder folder;
  // 16 << 20 is 16777216 zero bytes, which compress to a small stream. The 2 × 2 layer needs 4 × 4
  // = 16 bytes.
  const std::string bomb = Base64(Zlib(std::string(16u << 20, '\0'), false));
  ExpectRefused(folder.Write("bomb.tmx", TmxMap(2, 2, "<data encoding=\"base64\" compression=\"zlib\">" + bomb + "</data>")),
                folder.root(), "unpacks to more data");
}

TEST(TiledMapLoader, UnsupportedOrientationsAndInfiniteMapsAreRefused) {
  TiledFolder folder;
  const std::string data = TmxData({0}, "csv", "");
  ExpectRefused(folder.Write("stag.tmx", TmxMap(1, 1, data, "", "staggered")), folder.root(),
                "is a staggered map; only orthogonal and isometric maps are read");
  ExpectRefused(folder.Write("hex.tmj", JsonMap(1, 1, JsonData({0}, "csv", ""), "", "hexagonal")), folder.root(),
                "is a hexagonal map");
  // The pattern is 12 characters long and must be in the fixture's text: if it were not, find
  // would give npos and replace would throw.
  std::string infinite = TmxMap(1, 1, data);
  infinite.replace(infinite.find("infinite=\"0\""), 12, "infinite=\"1\"");
  ExpectRefused(folder.Write("inf.tmx", infinite), folder.root(), "is an infinite map");
  std::string infiniteJson = JsonMap(1, 1, JsonData({0}, "csv", ""));
  // The same change for JSON, where the pattern with its space is 17 characters long.
  infiniteJson.replace(infiniteJson.find("\"infinite\": false"), 17, "\"infinite\": true");
  ExpectRefused(folder.Write("inf.tmj", infiniteJson), folder.root(), "is an infinite map");

  // The other side of the rule: isometric loads, so the check does not turn away all but
  // orthogonal maps.
  const auto iso = TiledMapLoader::Load(folder.Write("iso.tmx", TmxMap(1, 1, data, "", "isometric")), folder.root());
  ASSERT_TRUE(iso.ok()) << iso.error;
  EXPECT_EQ(iso.map->orientation, TiledOrientation::Isometric);
}

TEST(TiledMapLoader, MissingOrBrokenFilesAreOneLine) {
  TiledFolder folder;
  // Never written, so the path is inside the root but leads to nothing.
  ExpectRefused(folder.root() / "none.tmx", folder.root(), "no such file");
  // The tag is never closed, and the JSON on the next line breaks off before its value.
  ExpectRefused(folder.Write("bad.tmx", "<map orientation=\"orthogonal\""), folder.root(), "not well-formed XML");
  ExpectRefused(folder.Write("bad.tmj", "{\"width\": "), folder.root(), "not valid JSON");
  // ExpectRefused also looks for the map's own path, so the error must name both the map and the
  // tile set it could not read.
  ExpectRefused(folder.Write("missing.tmx", TmxMap(1, 1, TmxData({0}, "csv", ""), "", "orthogonal",
                                                   "<tileset firstgid=\"1\" source=\"gone.tsx\"/>")),
                folder.root(), "gone.tsx: cannot be read");
}

}  // namespace

namespace {

// Older editors wrote a tile set's picture without its size and the set without its counts: the
// size comes from the picture's header, the counts from the size, margin and spacing included.
TEST(TiledMapLoader, AnOlderTileSetIsSizedFromItsPicture) {
  TiledFolder folder;
  // 3 × 2 tiles of 8 pixels, 1 pixel of margin, 2 of spacing: 30 × 20 pixels.
  ASSERT_TRUE(engine::Texture2D(30, 20).SavePNG((folder.root() / "old.png").string()));
  // Neither the picture's size nor tilecount or columns is given. The JSON form below leaves out
  // the same.
  const std::string tsx = "<tileset firstgid=\"1\" name=\"old\" tilewidth=\"8\" tileheight=\"8\" margin=\"1\" "
                          "spacing=\"2\">\n <image source=\"old.png\"/>\n <tile id=\"5\" type=\"torch\"/>\n</tileset>\n";
  const std::string tsj = R"({"firstgid": 1, "name": "old", "tilewidth": 8, "tileheight": 8, "margin": 1, "spacing": 2,
                             "image": "old.png", "tiles": [{"id": 5, "type": "torch"}]})";
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "tmx");
    // Gid 6 is tile 5, the last of the six. The map loads only if the count was worked out, as a
    // gid beyond its set is refused.
    const auto r = TiledMapLoader::Load(json ? folder.Write("m.tmj", JsonMap(1, 1, JsonData({6}, "csv", ""), "", "orthogonal", tsj))
                                             : folder.Write("m.tmx", TmxMap(1, 1, TmxData({6}, "csv", ""), "", "orthogonal", tsx)),
                                        folder.root());
    ASSERT_TRUE(r.ok()) << r.error;
    const TiledTileSet& set = r.map->tileSets.at(0);
    EXPECT_EQ(set.imageWidth, 30);
    EXPECT_EQ(set.imageHeight, 20);
    // Across, 1 + 3 × 8 + 2 × 2 + 1 = 30 pixels make three columns. Down, 1 + 2 × 8 + 2 + 1 = 20
    // make two rows, so six tiles.
    EXPECT_EQ(set.columns, 3);
    EXPECT_EQ(set.tileCount, 6);
    // Tile 5 is in column 2 of row 1, and a step is 8 + 2 = 10 pixels: x = 1 + 20 = 21 and y = 1 +
    // 10 = 11.
    EXPECT_EQ(set.TileRect(5), (engine::Rect{21, 11, 8, 8}));
    EXPECT_EQ(set.FindTile(5)->type, "torch");
  }
}

TEST(TiledMapLoader, AnOlderTileSetWhosePictureCannotBeSizedIsRefused) {
  TiledFolder folder;
  // A file that exists and has a picture's name, but no picture header.
  folder.Write("text.png", "not a picture at all");
  ASSERT_EQ(::mkfifo((folder.root() / "fifo.png").c_str(), 0600), 0);  // read, it would never end
  fs::create_directory(folder.root() / "folder.png");
  // In turn an absent file, a wrong content, a pipe and a folder. All must end in the same
  // refusal, and the pipe must not make the load hang.
  for (const char* picture : {"missing.png", "text.png", "fifo.png", "folder.png"}) {
    SCOPED_TRACE(picture);
    // The image has no width or height, which makes the loader look into the picture at all.
    const std::string set = "<tileset firstgid=\"1\" name=\"old\" tilewidth=\"8\" tileheight=\"8\"><image source=\"" +
                            std::string(picture) + "\"/></tileset>";
    ExpectRefused(folder.Write("m.tmx", TmxMap(1, 1, TmxData({1}, "csv", ""), "", "orthogonal", set)), folder.root(),
                  std::string(picture) + ", whose header cannot be read");
  }
}

}  // namespace
