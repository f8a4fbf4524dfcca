/*
 * Checks the depth list that drawing sorts by a float key, for both collider and tile entries.
 * Each test fills the list through Add with null objects, since only the keys, the count, the
 * entry kind and the logged refusals matter here. Keys copies out the live entries, those below
 * count, so that order can be compared as a plain vector.
 */
#include "lighting/buffer/collider_depth_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/debug.h"

namespace {

std::vector<float> Keys(const ColliderDepthList& list) {
  std::vector<float> keys;
  for (int i = 0; i < list.count; ++i) keys.push_back(list.list[i].distance);
  return keys;
}

TEST(ColliderDepthList, SortsKeysAscending) {
  ColliderDepthList list;
  for (float key : {3.0f, -1.0f, 2.0f}) list.Add(nullptr, key);
  list.Sort();
  EXPECT_EQ(Keys(list), (std::vector<float>{-1, 2, 3}));
}

TEST(ColliderDepthList, NaNKeysSortLastWithoutBreakingTheOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ColliderDepthList list;
  for (float key : {nan, 5.0f, nan, -2.0f, 1.0f, nan, 0.0f}) list.Add(nullptr, key);
  list.Sort();
  const std::vector<float> keys = Keys(list);
  ASSERT_EQ(keys.size(), 7u);
  EXPECT_EQ((std::vector<float>{keys[0], keys[1], keys[2], keys[3]}), (std::vector<float>{-2, 0, 1, 5}));
  for (int i = 4; i < 7; ++i) EXPECT_TRUE(std::isnan(keys[i]));

  ColliderDepth a, b;
  a.distance = nan;
  b.distance = 1;
  // NaN ranks above numbers and equal to itself, which keeps the comparison consistent; with a
  // bare less-than, NaN would seem equal to every key.
  EXPECT_EQ(ColliderDepth::Compare(a, b), 1);
  EXPECT_EQ(ColliderDepth::Compare(b, a), -1);
  EXPECT_EQ(ColliderDepth::Compare(a, a), 0);
}

TEST(ColliderDepthList, RefusesThe1024thEntryAndReusesEntriesAfterReset) {
  engine::LogCapture log;
  ColliderDepthList list;
  for (int i = 0; i < 1023; ++i) list.Add(nullptr, float(i));
  EXPECT_EQ(log.CountContaining("Collider Depth Overhead!"), 0);
  list.Add(nullptr, 5000);
  EXPECT_EQ(list.count, 1023);
  EXPECT_EQ(log.CountContaining("Collider Depth Overhead!"), 1);
  list.Add(nullptr, nullptr, 1, Vector2D(2, 3));
  EXPECT_EQ(list.count, 1023);
  EXPECT_EQ(log.CountContaining("Tile Depth Overhead!"), 1);

  // The address is kept across Reset to show that entry 0 is overwritten in place, here turning
  // from a collider entry into a tile.
  const ColliderDepth* first = &list.list[0];
  list.Reset();
  list.Add(nullptr, nullptr, 7, Vector2D(2, 3));
  EXPECT_EQ(list.count, 1);
  EXPECT_EQ(&list.list[0], first);
  EXPECT_EQ(list.list[0].type, ColliderDepth::Type::Tile);
  EXPECT_EQ(list.list[0].polyOffset, Vector2D(2, 3));
}

}  // namespace
