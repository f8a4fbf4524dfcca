/*
 * Checks how resource paths are looked up and folders listed, using a small tree built for each
 * test. SetUp writes pictures, a text file and a link that leads out of the tree, then makes the
 * tree the Resources root. The tests compare results and count log lines, because a missing
 * resource and a refused path must be told apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/resources.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A small assets tree: pictures in a folder and a subfolder, a note, and a link out of it.
class ResourceLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::isHeadless = true;
    fs::create_directories(root_ / "Masks" / "deep");
    fs::create_directories(outside_);
    Texture2D picture(2, 2);
    // b is written before a, so a sorted listing cannot come from the order of creation. The last
    // file goes to the folder outside the root, as the link's target.
    for (const char* name : {"Masks/b.png", "Masks/a.png", "Masks/deep/c.png", "outside.png"}) {
      auto bytes = picture.EncodeToPNG();
      fs::path file = std::string(name) == "outside.png" ? outside_ / name : root_ / name;
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
    }
    std::ofstream(root_ / "Masks" / "notes.txt") << "not a picture";
    std::error_code ec;
    // With the error code argument, a failure to create the link does not throw.
    fs::create_symlink(outside_ / "outside.png", root_ / "Masks" / "link.png", ec);
    Resources::SetRoot(root_);
  }
  void TearDown() override {
    // The root is moved back to the project's assets before the tree is deleted.
    Resources::SetRoot(SHADEBALL_ASSETS_DIR);
    fs::remove_all(root_);
    fs::remove_all(outside_);
  }
  // The process id keeps runs that go on at the same time apart.
  fs::path root_ = fs::temp_directory_path() / ("shadeball_lookup_" + std::to_string(::getpid()));
  fs::path outside_ = fs::temp_directory_path() / ("shadeball_lookup_out_" + std::to_string(::getpid()));
};

TEST_F(ResourceLookupTest, FindIsQuietForAMissingResourceButStillRefusesUnsafePaths) {
  LogCapture log;
  EXPECT_TRUE(Resources::Find("Masks/a", {".png"}).has_value());
  EXPECT_FALSE(Resources::Find("Masks/none", {".png"}).has_value());
  EXPECT_EQ(log.lines().size(), 0u);
  EXPECT_FALSE(Resources::Find("../etc/passwd").has_value());
  EXPECT_FALSE(Resources::Find("Masks/link", {".png"}).has_value());
  // One refusal is for the path that climbs out with "..", the other for the link whose target
  // lies outside the root.
  EXPECT_EQ(log.CountContaining("refused path"), 2);
  EXPECT_FALSE(Resources::Resolve("Masks/none", {".png"}).has_value());
  EXPECT_EQ(log.CountContaining("not found 'Masks/none'"), 1) << "the ordinary look-up still reports";
}

TEST_F(ResourceLookupTest, AFolderListsItsPicturesInPathOrderWithSubfoldersAndNoLinksOut) {
  // Names come back relative to the root and without extension, ready to be passed to Load.
  EXPECT_EQ(Resources::ListFolder("Masks", ".png"),
            (std::vector<std::string>{"Masks/a", "Masks/b", "Masks/deep/c"}));
  EXPECT_EQ(Resources::ListFolder("Masks", ".txt"), (std::vector<std::string>{"Masks/notes"}));
  LogCapture log;
  // A missing folder is just empty and logs nothing, while a path out of the root is also empty
  // but logs a refusal.
  EXPECT_TRUE(Resources::ListFolder("Nothing", ".png").empty());
  EXPECT_EQ(log.lines().size(), 0u);
  EXPECT_TRUE(Resources::ListFolder("../", ".png").empty());
  EXPECT_EQ(log.CountContaining("refused path"), 1);
}

TEST_F(ResourceLookupTest, LoadAllGivesEverySpriteOfAFolderInPathOrder) {
  auto sprites = Resources::LoadAll<Sprite>("Masks");
  // Three, because the text file is no picture and the link is left out.
  ASSERT_EQ(sprites.size(), 3u);
  EXPECT_EQ(sprites[0], Resources::Load<Sprite>("Masks/a"));
  EXPECT_EQ(sprites[2], Resources::Load<Sprite>("Masks/deep/c"));
}

}  // namespace
