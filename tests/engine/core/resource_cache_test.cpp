/*
 * Checks how long loaded assets stay cached, with the same steps for textures, sprites, sounds and
 * fonts. Kinds() pairs each name with a loader, and the tests compare the pointers of repeated
 * loads. An asset survives its last holder, but UnloadAll, SetRoot or destroying it makes the next
 * load build a new one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"

using namespace engine;

namespace {

// One kind of asset, loaded by path and destroyed through its own identity.
struct Kind {
  const char* name;
  const char* path;
  // Returns the common base type, so that one loop can compare assets of all kinds.
  std::function<std::shared_ptr<Object>()> load;
};

class ResourceCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::isHeadless = true;
    oldRoot_ = Resources::root();
    Resources::SetRoot(SHADEBALL_ASSETS_DIR);
  }
  void TearDown() override { Resources::SetRoot(oldRoot_); }

  static std::vector<Kind> Kinds() {
    return {
        {"texture", "Sprites/ball", [] { return Resources::Load<Texture2D>("Sprites/ball"); }},
        {"sprite", "Sprites/paddle_p1", [] { return Resources::Load<Sprite>("Sprites/paddle_p1"); }},
        {"sound", "Sounds/click", [] { return AudioClip::Load("Sounds/click"); }},
        {"font", "Fonts/DejaVuSans-Bold", [] { return Font::Load("Fonts/DejaVuSans-Bold"); }},
    };
  }
  std::filesystem::path oldRoot_;
};

// A scene loaded again, or a copy of a persistent object thrown away at once, must not read
// and decode its files again: the asset outlives its holders.
TEST_F(ResourceCacheTest, ALoadAfterEveryHolderLetGoAnswersTheSameAsset) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    // The loaded shared_ptr dies with this statement, so only the cache can keep the asset alive.
    std::weak_ptr<Object> first = kind.load();
    ASSERT_FALSE(first.expired());
    auto again = kind.load();
    EXPECT_EQ(again, first.lock());
  }
}

TEST_F(ResourceCacheTest, ANewAssetsRootOrUnloadAllGivesFreshAssets) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    std::weak_ptr<Object> first = kind.load();
    Resources::UnloadAll();
    EXPECT_TRUE(first.expired()) << "nobody else held it";
    // Held on purpose: while the old asset lives, a new one cannot get the same address, so the
    // comparison below is reliable.
    auto held = kind.load();
    // Setting the root empties the cache even when the path is the same as before.
    Resources::SetRoot(SHADEBALL_ASSETS_DIR);
    auto fresh = kind.load();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, held);
  }
}

TEST_F(ResourceCacheTest, ADestroyedAssetIsLoadedAfresh) {
  auto texture = Resources::Load<Texture2D>("Sprites/ball");
  auto sprite = Resources::Load<Sprite>("Sprites/ball");
  // The old sprite still refers to this texture, so the cached sprite has to be replaced too.
  Object::DestroyImmediate(texture.get());
  auto newSprite = Resources::Load<Sprite>("Sprites/ball");
  ASSERT_TRUE(newSprite);
  EXPECT_NE(newSprite, sprite) << "its texture is gone";
  EXPECT_FALSE(newSprite->texture()->destroyed());
  // The new sprite and a direct load must share one texture, not decode it twice.
  EXPECT_EQ(Resources::Load<Texture2D>("Sprites/ball"), newSprite->texture());

  auto clip = AudioClip::Load("Sounds/click");
  Object::DestroyImmediate(clip.get());
  auto newClip = AudioClip::Load("Sounds/click");
  ASSERT_TRUE(newClip);
  EXPECT_NE(newClip, clip);
  EXPECT_TRUE(newClip->chunk());
}

}  // namespace
