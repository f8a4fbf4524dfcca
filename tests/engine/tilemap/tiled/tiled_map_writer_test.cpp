/*
 * Checks that the writer changes custom properties in a map file and leaves the rest alone. Tmx
 * and Json build nearly the same map by hand, with objects 1 to 3. The parameterised tests write
 * it, load it, apply edits, and load or read it again to compare. The other tests look at the file
 * itself: the layout of new properties, the refusals that must leave it unchanged, its replacement
 * by a new file with the old permissions, and the text made for each kind of value.
 */
#include "engine/tilemap/tiled/tiled_map_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/tilemap/tiled/tiled_fixture.h"
#include "engine/tilemap/tiled/tiled_map_loader.h"

namespace {

using namespace engine::tiled;
using namespace tiled_test;
namespace fs = std::filesystem;

const std::vector<uint32_t> kGids = {1, 2, 0, 16, 5, 6};  // 3 × 2

// Opened in binary so that line ends come back as they are in the file. A file that cannot be
// opened gives an empty string.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A map as the editor writes it: a comment, map properties, layer data in the given encoding,
// an object layer inside a group holding a light with properties, a point without any, and a
// polygon; a second layer of tiles after it.
std::string Tmx(const std::string& data) {
  // The comment, the entity in "R &amp; D" and the property with a line break are details a
  // rewrite could lose. The test that undoes its edits compares the whole text and would notice.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!-- made by hand -->\n"
         "<map version=\"1.10\" orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"8\" "
         "tileheight=\"8\" infinite=\"0\" nextobjectid=\"4\">\n"
         " <properties>\n  <property name=\"author\" value=\"R &amp; D\"/>\n </properties>\n"
         " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"16\" columns=\"4\">\n"
         "  <image source=\"tiles.png\" width=\"32\" height=\"32\"/>\n </tileset>\n"
         " <layer id=\"1\" name=\"ground\" width=\"3\" height=\"2\">\n  " + data + "\n </layer>\n"
         " <group id=\"5\" name=\"things\">\n"
         "  <objectgroup id=\"2\" name=\"lights\">\n"
         "   <object id=\"1\" name=\"lamp\" type=\"light\" x=\"4\" y=\"4\" width=\"8\" height=\"8\">\n"
         "    <properties>\n"
         "     <property name=\"lightSize\" type=\"float\" value=\"3\"/>\n"
         "     <property name=\"note\">two\nlines</property>\n"
         "    </properties>\n"
         "   </object>\n"
         "   <object id=\"2\" type=\"light\" x=\"8\" y=\"8\">\n    <point/>\n   </object>\n"
         "   <object id=\"3\" x=\"1\" y=\"1\">\n    <polygon points=\"0,0 6,0 3,5\"/>\n   </object>\n"
         "  </objectgroup>\n"
         " </group>\n"
         " <layer id=\"3\" name=\"top\" width=\"3\" height=\"2\">\n  " + TmxData(kGids, "csv", "") + "\n </layer>\n"
         "</map>\n";
}

// Object ids and shapes match the TMX map, but the "note" property and the second tile layer are
// absent, so tests have to allow for that.
std::string Json(const std::string& data) {
  return R"({ "compressionlevel":-1,
 "height":2,
 "infinite":false,
 "layers":[
  {"id":1, "name":"ground", "type":"tilelayer", "width":3, "height":2, )" + data + R"(},
  {"id":5, "name":"things", "type":"group", "layers":[
   {"id":2, "name":"lights", "type":"objectgroup", "objects":[
    {"height":8, "id":1, "name":"lamp", "properties":[{"name":"lightSize", "type":"float", "value":3}],
     "rotation":0, "type":"light", "visible":true, "width":8, "x":4, "y":4},
    {"height":0, "id":2, "name":"", "point":true, "rotation":0, "type":"light", "visible":true, "width":0, "x":8, "y":8},
    {"id":3, "x":1, "y":1, "polygon":[{"x":0, "y":0}, {"x":6, "y":0}, {"x":3, "y":5}]}]}]}],
 "orientation":"orthogonal",
 "properties":[{"name":"author", "type":"string", "value":"R & D"}],
 "tileheight":8,
 "tilesets":[{"firstgid":1, "name":"tiles", "tilewidth":8, "tileheight":8, "tilecount":16, "columns":4,
   "image":"tiles.png", "imagewidth":32, "imageheight":32}],
 "tilewidth":8,
 "type":"map",
 "width":3
}
)";
}

struct Format {
  bool json;
  const char* encoding;
  const char* compression;
};

class TiledMapWriterTest : public ::testing::TestWithParam<Format> {
 protected:
  // The extension has to fit the format, as the loader and the writer are given nothing but the
  // path.
  fs::path WriteMap() {
    const Format f = GetParam();
    return f.json ? folder_.Write("m.tmj", Json(JsonData(kGids, f.encoding, f.compression)))
                  : folder_.Write("m.tmx", Tmx(TmxData(kGids, f.encoding, f.compression)));
  }
  // After a failed load an empty map is returned, so the caller goes on with the failure recorded
  // instead of dereferencing a missing map.
  TiledMap Load(const fs::path& file) {
    TiledLoadResult r = TiledMapLoader::Load(file, folder_.root());
    EXPECT_TRUE(r.ok()) << r.error;
    return r.ok() ? *r.map : TiledMap{};
  }
  // A member, so the folder outlives WriteMap. Each test gets its own, as GoogleTest makes a new
  // fixture object for every test.
  TiledFolder folder_;
};

// Returns a reference into the map, which must therefore outlive it. An ASSERT cannot be used in a
// function that returns a value, so a missing id records a failure and gives an empty static
// shape.
const TiledShape& Object(const TiledMap& map, int id) {
  for (const TiledLayer& l : map.layers)
    for (const TiledShape& o : l.objects)
      if (o.id == id) return o;
  static const TiledShape none;
  ADD_FAILURE() << "no object " << id;
  return none;
}

void ExpectProperty(const TiledProperties& properties, const std::string& name, const std::string& type,
                    const std::string& value) {
  const TiledProperty* p = FindProperty(properties, name);
  ASSERT_NE(p, nullptr) << name;
  EXPECT_EQ(p->type, type) << name;
  EXPECT_EQ(p->value, value) << name;
}

TEST_P(TiledMapWriterTest, EditsReadBackAndTheRestOfTheMapStaysAsItWas) {
  const fs::path file = WriteMap();
  const TiledMap before = Load(file);
  // An edit is an object id, a name and a value, and id 0 means the map itself. The C++ type of
  // the value decides the type written: 6.5f gives "float", false gives "bool", 3 gives "int".
  const std::vector<TiledPropertyEdit> edits = {
      {1, "lightSize", 6.5f},                               // an existing one, its value changed
      {1, "enableCollisions", false},                       // added beside it
      {2, "color", engine::Color{1, 0.5f, 0, 1}},           // the first of an object without any
      {2, "textureSize", std::string("px256")},
      {2, "sortingOrder", 3},
      {0, "lightingProfile", std::string("Lighting Sun")},  // the map's own
  };
  ASSERT_TRUE(TiledMapWriter::Write(file, edits).ok());
  const TiledMap after = Load(file);

  ExpectProperty(Object(after, 1).properties, "lightSize", "float", "6.5");
  ExpectProperty(Object(after, 1).properties, "enableCollisions", "bool", "false");
  // Alpha comes first, then red, green and blue. The green of 0.5 is 127.5 of 255, rounded up to
  // 128, which is 80 in hexadecimal.
  ExpectProperty(Object(after, 2).properties, "color", "color", "#ffff8000");
  ExpectProperty(Object(after, 2).properties, "textureSize", "string", "px256");
  ExpectProperty(Object(after, 2).properties, "sortingOrder", "int", "3");
  ExpectProperty(after.properties, "lightingProfile", "string", "Lighting Sun");
  // The map's older property stays beside the added one and reads back with its ampersand.
  ExpectProperty(after.properties, "author", "string", "R & D");
  // Only the TMX map has this property.
  if (!GetParam().json) ExpectProperty(Object(after, 1).properties, "note", "string", "two\nlines");

  // Everything else reads back the same: layers, cells, tile sets, objects and their shapes.
  ASSERT_EQ(after.layers.size(), before.layers.size());
  // The sizes are asserted equal before each loop, so the same index is valid in both maps.
  for (size_t i = 0; i < before.layers.size(); ++i) {
    const TiledLayer &a = after.layers[i], &b = before.layers[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.gids, b.gids);
    ASSERT_EQ(a.objects.size(), b.objects.size());
    for (size_t j = 0; j < b.objects.size(); ++j) {
      EXPECT_EQ(a.objects[j].id, b.objects[j].id);
      EXPECT_EQ(a.objects[j].name, b.objects[j].name);
      EXPECT_EQ(a.objects[j].type, b.objects[j].type);
      EXPECT_EQ(a.objects[j].kind, b.objects[j].kind);
      EXPECT_EQ(a.objects[j].points, b.objects[j].points);
    }
  }
  // No edit names object 3, so it must not have gained any property.
  EXPECT_TRUE(Object(after, 3).properties.empty());
  ASSERT_EQ(after.tileSets.size(), 1u);
  EXPECT_EQ(after.tileSets[0].tileCount, before.tileSets[0].tileCount);
  EXPECT_EQ(after.tileSets[0].image, before.tileSets[0].image);
  // The layer data keeps its encoding and compression, as text, untouched.
  const Format f = GetParam();
  const std::string data = f.json ? JsonData(kGids, f.encoding, f.compression) : TmxData(kGids, f.encoding, f.compression);
  if (std::string(f.encoding) == "base64") {
    const std::string packed = data.substr(data.rfind(f.json ? ": \"" : ">") + (f.json ? 3 : 1), 12);
    EXPECT_NE(ReadText(file).find(packed), std::string::npos) << "the packed data is written as it was";
  }
}

// Written back to what it was, the file is what it was: nothing else of it was touched.
TEST_P(TiledMapWriterTest, UndoingTheEditsGivesTheFileBack) {
  const fs::path file = WriteMap();
  const std::string original = ReadText(file);
  // One edit of each kind: a changed value, the first property of an object without any, and one
  // more for the map.
  ASSERT_TRUE(TiledMapWriter::Write(file, {{1, "lightSize", 9.0f}, {2, "lightAlpha", 0.5f}, {0, "x", 1}}).ok());
  ASSERT_NE(ReadText(file), original);
  // An empty value removes the property. For object 2 the whole block must go with its last
  // property, and 3.0f must be written as "3", or the text would differ from the original.
  ASSERT_TRUE(TiledMapWriter::Write(file, {{1, "lightSize", 3.0f}, {2, "lightAlpha", {}}, {0, "x", {}}}).ok());
  // JSON is compared after parsing, so spacing does not count but the order of keys does. TMX has
  // to match byte for byte.
  if (GetParam().json)
    EXPECT_EQ(nlohmann::ordered_json::parse(ReadText(file)), nlohmann::ordered_json::parse(original));
  else
    EXPECT_EQ(ReadText(file), original);
}

INSTANTIATE_TEST_SUITE_P(Formats, TiledMapWriterTest,
                         ::testing::Values(Format{false, "csv", ""}, Format{false, "base64", "zlib"},
                                           Format{false, "base64", "zstd"}, Format{true, "csv", ""},
                                           Format{true, "base64", "zlib"}, Format{true, "base64", "zstd"}),
                         [](const auto& info) {
                           // Gives names such as "Tmxbase64zlib". GoogleTest needs them unique and
                           // made of letters, digits and underscores, which these strings are.
                           return std::string(info.param.json ? "Json" : "Tmx") + info.param.encoding +
                                  info.param.compression;
                         });

// New properties are laid out as the editor lays them out: first in the object, a step deeper.
TEST(TiledMapWriter, NewPropertiesAreIndentedAsTheEditorWritesThem) {
  TiledFolder folder;
  const fs::path file = folder.Write("m.tmx", Tmx(TmxData(kGids, "csv", "")));
  // Object 2 has only its point so far, so the block has to be created. The second value needs
  // escaping inside an attribute.
  ASSERT_TRUE(TiledMapWriter::Write(file, {{2, "lightSize", 6.5f}, {2, "name", std::string("a \"b\" <c>")}}).ok());
  // The block goes before the point, one space deeper than the object. A string gets no type
  // attribute, and of the special characters the quotes and < are escaped while > stays.
  EXPECT_NE(ReadText(file).find("   <object id=\"2\" type=\"light\" x=\"8\" y=\"8\">\n"
                                "    <properties>\n"
                                "     <property name=\"lightSize\" type=\"float\" value=\"6.5\"/>\n"
                                "     <property name=\"name\" value=\"a &quot;b&quot; &lt;c>\"/>\n"
                                "    </properties>\n"
                                "    <point/>\n"
                                "   </object>\n"),
            std::string::npos)
      << ReadText(file);
}

TEST(TiledMapWriter, RefusalsLeaveTheFileAsItWas) {
  TiledFolder folder;
  const fs::path file = folder.Write("m.tmx", Tmx(TmxData(kGids, "csv", "")));
  const fs::path json = folder.Write("m.tmj", Json(JsonData(kGids, "csv", "")));
  // Both texts are taken before the first attempt and compared after the last, so a change made by
  // any of the cases shows.
  const std::string tmxText = ReadText(file), jsonText = ReadText(json);
  fs::create_symlink(file, folder.root() / "link.tmx");
  fs::create_directory(folder.root() / "dir.tmx");
  ASSERT_EQ(::mkfifo((folder.root() / "fifo.tmx").c_str(), 0600), 0);
  // NaN has no usable text as a property value, neither alone nor as one channel of a colour.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    fs::path file;
    std::vector<TiledPropertyEdit> edits;
    const char* says;
  };
  // The first two cases put a good edit before one for a missing object. The write must be refused
  // as a whole, so the good edit must not reach the file either.
  const Case cases[] = {
      {file, {{1, "lightSize", 2.0f}, {42, "lightSize", 2.0f}}, "holds no object 42"},
      {json, {{1, "lightSize", 2.0f}, {42, "lightSize", 2.0f}}, "holds no object 42"},
      {file, {{1, "lightSize", nan}}, "not a finite number"},
      {json, {{1, "color", engine::Color{nan, 0, 0, 1}}}, "not a finite number"},
      {file, {{1, "", 1}}, "names no property"},
      {folder.root() / "link.tmx", {{1, "lightSize", 2.0f}}, "symbolic link"},
      {folder.root() / "dir.tmx", {{1, "lightSize", 2.0f}}, "is a folder"},
      {folder.root() / "fifo.tmx", {{1, "lightSize", 2.0f}}, "not a regular file"},
      {folder.root() / "none.tmx", {{1, "lightSize", 2.0f}}, "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string() + ": " + c.says);
    // The result must name the file as well as the reason. For the pipe, the kind of file has to
    // be checked before reading, or the call could block.
    const TiledWriteResult r = TiledMapWriter::Write(c.file, c.edits);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.file.string()), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
  EXPECT_EQ(ReadText(file), tmxText);
  EXPECT_EQ(ReadText(json), jsonText);
  // A rename over the link would have put a regular file in its place.
  EXPECT_TRUE(fs::is_symlink(folder.root() / "link.tmx"));
  // No temporary file is left behind.
  int entries = 0;
  // Five entries stand here: two maps, the link, the folder and the pipe. A hidden leftover adds
  // 100 and another stray file adds 1, and either breaks the sum; none.tmx must not have been
  // created.
  for (const auto& e : fs::directory_iterator(folder.root())) entries += e.path().filename().string()[0] == '.' ? 100 : 1;
  EXPECT_EQ(entries, 5);
}

// The map is replaced in one rename by a new file that keeps its permissions.
TEST(TiledMapWriter, TheFileIsReplacedWholeAndKeepsItsPermissions) {
  TiledFolder folder;
  const fs::path file = folder.Write("m.tmx", Tmx(TmxData(kGids, "csv", "")));
  // Differs from the 0644 a new file commonly gets, so the check below can tell whether the mode
  // was carried over.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  std::ifstream heldOpen(file, std::ios::binary);  // a reader holding the old file sees it whole
  struct stat before {}, after {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  ASSERT_TRUE(TiledMapWriter::Write(file, {{1, "lightSize", 4.0f}}).ok());
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  // A different inode shows that a new file took the name. Writing into the old one would have
  // kept the number.
  EXPECT_NE(after.st_ino, before.st_ino);
  // The mask drops the bits for the kind of file and leaves the permissions.
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  std::ostringstream old;
  // The stream was opened before the write and is read only now. It still refers to the old file,
  // which must be complete and unchanged.
  old << heldOpen.rdbuf();
  EXPECT_EQ(old.str(), Tmx(TmxData(kGids, "csv", "")));
}

TEST(TiledMapWriter, ValuesAreWrittenAsTheEditorWritesThem) {
  // Each channel is scaled to 255 and alpha is put in front: 0.2 is 51 or 33 in hexadecimal, 0.4
  // is 102 or 66, 0.6 is 153 or 99.
  EXPECT_EQ(TiledMapWriter::ValueText(engine::Color{0.2f, 0.4f, 0.6f, 1}), "#ff336699");
  EXPECT_EQ(TiledMapWriter::ValueText(engine::Color{2, -1, 0.5f, 0}), "#00ff0080");  // clamped
  // Short text for the float, not the longer 0.100000001 that its exact value would suggest.
  EXPECT_EQ(TiledMapWriter::ValueText(0.1f), "0.1");
  EXPECT_EQ(TiledMapWriter::ValueText(true), "true");
  EXPECT_EQ(TiledMapWriter::ValueText(-7), "-7");
  // TypeName gives a C string, so the characters are compared and not the pointers.
  EXPECT_STREQ(TiledMapWriter::TypeName(std::string("x")), "string");
  EXPECT_STREQ(TiledMapWriter::TypeName(engine::Color{}), "color");
}

}  // namespace
