/*
 * Checks the cache behind BlurManager::RequestSprite, which answers a sprite, a blur size and an
 * iteration count with a blurred copy. The copies sit in the static BlurManager::dictionary under
 * the source's instance ID and both parameters, so a repeated request returns the same pointer.
 * The tests compare pointers to tell a reused copy from a new one, and count dictionary entries
 * and logged errors for the rest.
 */
#include "lighting/blur/blur_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/debug.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace {

using engine::Sprite;
using engine::Texture2D;

// Each call makes a new sprite with its own instance ID, so two squares of equal size never share
// an entry.
std::shared_ptr<Sprite> Square(int side) {
  auto texture = std::make_shared<Texture2D>(side, side);
  texture->SetPixels32(std::vector<engine::Color32>(side * side, engine::Color32{255, 255, 255, 255}));
  return Sprite::Create(texture, {0, 0, float(side), float(side)});
}

class BlurManagerTest : public ::testing::Test {
 protected:
  // The dictionary is static and outlives a test; entries left over would upset the exact sizes
  // expected below.
  void SetUp() override { BlurManager::dictionary.clear(); }
  void TearDown() override { BlurManager::dictionary.clear(); }
  engine::LogCapture log_;
};

// Two lit sprites sharing a picture with other blur sizes or iterations ask in turn: each set of
// parameters keeps its own copy, made once.
TEST_F(BlurManagerTest, KeepsOneCopyPerSpriteAndParameters) {
  const auto source = Square(4);
  const auto first = BlurManager::RequestSprite(source, 2, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, source);
  EXPECT_EQ(first->rect().width, 8);
  EXPECT_EQ(BlurManager::RequestSprite(source, 2, 1), first);

  const auto wider = BlurManager::RequestSprite(source, 3, 1);
  ASSERT_NE(wider, nullptr);
  EXPECT_NE(wider, first);
  const auto more = BlurManager::RequestSprite(source, 3, 2);
  EXPECT_NE(more, wider);
  // Asking in rotation catches a cache that keeps just the latest copy per sprite: it would make a
  // new one at each change of parameters.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(BlurManager::RequestSprite(source, 2, 1), first);
    EXPECT_EQ(BlurManager::RequestSprite(source, 3, 1), wider);
    EXPECT_EQ(BlurManager::RequestSprite(source, 3, 2), more);
  }
  EXPECT_EQ(BlurManager::dictionary.size(), 3u);
}

TEST_F(BlurManagerTest, ADestroyedCopyOrItsTextureIsMadeAgain) {
  const auto source = Square(4);
  const auto first = BlurManager::RequestSprite(source, 1, 1);
  engine::Object::DestroyImmediate(first->texture().get());
  const auto second = BlurManager::RequestSprite(source, 1, 1);
  ASSERT_NE(second, nullptr);
  // The test still holds the first sprite, so its address cannot be reused and a different pointer
  // proves a new copy.
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->texture()->destroyed());

  engine::Object::DestroyImmediate(second.get());
  const auto third = BlurManager::RequestSprite(source, 1, 1);
  EXPECT_NE(third, second);
  EXPECT_EQ(BlurManager::RequestSprite(source, 1, 1), third);
}

TEST_F(BlurManagerTest, NoSpriteIsAnErrorAndNone) {
  EXPECT_EQ(BlurManager::RequestSprite(nullptr, 1, 1), nullptr);
  EXPECT_TRUE(log_.Contains("Blur Manager: Requesting Null Sprite"));
  EXPECT_EQ(log_.Count(engine::LogType::Error), 1);
}

TEST_F(BlurManagerTest, ARefusedSpriteIsAnsweredWithItselfAndReportedOncePerParameters) {
  // One past half the limit: doubled, as the 4 wide square became 8 wide above, it exceeds
  // kMaxSize.
  auto texture = std::make_shared<Texture2D>(engine::Texture::kMaxSize / 2 + 1, 1);
  const auto huge = Sprite::Create(texture, {0, 0, float(texture->width()), 1});
  EXPECT_EQ(BlurManager::RequestSprite(huge, 1, 1), huge);
  EXPECT_EQ(BlurManager::RequestSprite(huge, 1, 1), huge);
  EXPECT_EQ(log_.Count(engine::LogType::Error), 1);
  EXPECT_EQ(BlurManager::RequestSprite(huge, 2, 1), huge);
  EXPECT_EQ(log_.Count(engine::LogType::Error), 2);
  // Returns to the first set after another was refused; remembering just the last refusal would
  // log a third error here.
  EXPECT_EQ(BlurManager::RequestSprite(huge, 1, 1), huge);
  EXPECT_EQ(log_.Count(engine::LogType::Error), 2) << "each refused set is remembered";
}

TEST_F(BlurManagerTest, EntriesOfSpritesThatAreGoneAreDroppedWhenANewOneIsMade) {
  const auto kept = Square(2);
  BlurManager::RequestSprite(kept, 1, 1);
  {
    const auto gone = Square(2);
    BlurManager::RequestSprite(gone, 1, 1);
  }
  // Releasing the source removes nothing by itself; its entry stays until the next new copy is
  // made, so 2 - 1 + 1 leaves 2.
  EXPECT_EQ(BlurManager::dictionary.size(), 2u);
  BlurManager::RequestSprite(Square(2), 1, 1);
  EXPECT_EQ(BlurManager::dictionary.size(), 2u) << "the gone one dropped, the new one added";
  EXPECT_TRUE(BlurManager::dictionary.contains({kept->GetInstanceID(), 1, 1}));
}

}  // namespace
