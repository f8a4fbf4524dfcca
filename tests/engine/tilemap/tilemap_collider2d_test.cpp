#include "engine/tilemap/tilemap_collider2d.h"

#include <algorithm>
#include <sstream>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/outline_merge.h"
#include "engine/tilemap/tilemap.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

namespace {

using Loop = std::vector<Vector2>;

// The same loop up to its starting point.
::testing::AssertionResult SameLoop(const Loop& got, const Loop& want) {
  auto text = [](const Loop& l) {
    std::ostringstream s;
    for (Vector2 p : l) s << "(" << p.x << ", " << p.y << ") ";
    return s.str();
  };
  if (got.size() == want.size())
    for (std::size_t shift = 0; shift < got.size(); ++shift) {
      bool all = true;
      for (std::size_t i = 0; i < got.size() && all; ++i) {
        Vector2 d = got[(i + shift) % got.size()] - want[i];
        all = std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f;
      }
      if (all) return ::testing::AssertionSuccess();
    }
  return ::testing::AssertionFailure() << "got " << text(got) << "want " << text(want);
}

// A 16 × 16 sprite at 16 pixels per unit (one cell) whose physics shape is given in pixels.
std::shared_ptr<Sprite> ShapedSprite(std::vector<std::vector<Vector2>> pixels) {
  auto texture = std::make_shared<Texture2D>(16, 16);
  auto sprite = Sprite::Create(texture, {0, 0, 16, 16}, {0.5f, 0.5f}, 16);
  sprite->SetPhysicsShapePixels(pixels);
  return sprite;
}

class TilemapColliderTest : public PhysicsTest {
 protected:
  Tilemap* MakeMap(GridLayout layout = GridLayout::Rectangle) {
    auto* grid = GameObject::Create("Grid")->AddComponent<Grid>();
    grid->SetCellLayout(layout);
    auto* go = GameObject::Create("Walls");
    go->transform()->SetParent(grid->transform());
    return go->AddComponent<Tilemap>();
  }
  std::shared_ptr<Tile> gridTile_ = std::make_shared<Tile>(nullptr, TileColliderType::Grid);
  std::shared_ptr<Tile> fullSprite_ =
      std::make_shared<Tile>(ShapedSprite({{{0, 0}, {16, 0}, {16, 16}, {0, 16}}}), TileColliderType::Sprite);
};

const Loop kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

}  // namespace

TEST_F(TilemapColliderTest, LShapeMergesIntoOneOutlineWithoutInteriorEdges) {
  // Cell squares and full-cell sprite outlines give the same outline; so do mixed tiles.
  for (int mix = 0; mix < 3; ++mix) {
    SCOPED_TRACE(mix);
    Tilemap* map = MakeMap();
    auto pick = [&](int i) { return mix == 0 ? gridTile_ : mix == 1 ? fullSprite_ : (i % 2 ? gridTile_ : fullSprite_); };
    map->SetTile({0, 0, 0}, pick(0));
    map->SetTile({1, 0, 0}, pick(1));
    map->SetTile({0, 1, 0}, pick(2));
    auto* collider = map->gameObject()->AddComponent<TilemapCollider2D>();
    ASSERT_EQ(collider->outlines().size(), 1u);
    EXPECT_TRUE(SameLoop(collider->outlines()[0], kL));
    Reset();
  }
}

TEST_F(TilemapColliderTest, OutlineKeepsHolesCornersFlipsAndColliderTypes) {
  Tilemap* map = MakeMap();
  // A ring of 3 × 3 cells around an empty centre: outer loop and a clockwise hole.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      if (x != 1 || y != 1) map->SetTile({x, y, 0}, gridTile_);
  // Touching the ring only at its corner (3, 3): a separate square.
  map->SetTile({3, 3, 0}, gridTile_);
  // A tile without collider shape.
  map->SetTile({5, 0, 0}, std::make_shared<Tile>(nullptr, TileColliderType::None));
  // A bottom-half sprite shape, mirrored upside down: it fills the top half of cell (5, 2).
  map->SetTile({5, 2, 0}, std::make_shared<Tile>(ShapedSprite({{{0, 0}, {16, 0}, {16, 8}, {0, 8}}})));
  map->SetTileFlags({5, 2, 0}, TileFlip::FlipY);
  auto* collider = map->gameObject()->AddComponent<TilemapCollider2D>();
  const auto& loops = collider->outlines();
  ASSERT_EQ(loops.size(), 4u);
  auto find = [&](const Loop& want) {
    return std::any_of(loops.begin(), loops.end(), [&](const Loop& l) { return SameLoop(l, want); });
  };
  EXPECT_TRUE(find({{0, 0}, {3, 0}, {3, 3}, {0, 3}}));
  EXPECT_TRUE(find({{1, 1}, {1, 2}, {2, 2}, {2, 1}}));  // the hole, clockwise
  EXPECT_TRUE(find({{3, 3}, {4, 3}, {4, 4}, {3, 4}}));
  EXPECT_TRUE(find({{5, 2.5f}, {6, 2.5f}, {6, 3}, {5, 3}}));
}

TEST_F(TilemapColliderTest, PartlySharedEdgesKeepTheirUncoveredPart) {
  // A full square beside a half-height one: the shared edge survives above the half square.
  auto loops = MergeOutlines({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 0.5f}, {1, 0.5f}}}, 1.0f / 4096);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_TRUE(SameLoop(loops[0], {{0, 0}, {2, 0}, {2, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}}));
  // Isometric diamonds of neighbouring cells share their slanted edge.
  CellLayout iso{{2, 1, 0}, {}, GridLayout::Isometric};
  Vector2 a[4], b[4];
  iso.CellCorners({0, 0, 0}, a);
  iso.CellCorners({1, 0, 0}, b);
  loops = MergeOutlines({Loop(a, a + 4), Loop(b, b + 4)}, 1.0f / 4096);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_TRUE(SameLoop(loops[0], {{0, 0}, {2, 1}, {1, 1.5f}, {-1, 0.5f}}));
}

TEST_F(TilemapColliderTest, BallsRestOnTheOutlineAndFollowTheMapWhenItChanges) {
  Physics2D::gravity = {0, -10};
  Tilemap* map = MakeMap();
  map->transform()->SetPosition({-1, -1, 0});  // the L spans world [−1, 1] × [−1, 1]
  map->SetTile({0, 0, 0}, gridTile_);
  map->SetTile({1, 0, 0}, gridTile_);
  map->SetTile({0, 1, 0}, gridTile_);
  map->gameObject()->AddComponent<TilemapCollider2D>();
  auto drop = [](Vector2 at) {
    auto* ball = Ball(at, {0, 0});
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(1);
    ball->GetComponent<CircleCollider2D>()->SetSharedMaterial({0.4f, 0});
    ball->AddComponent<ContactLog>();
    return ball;
  };
  auto* onArm = drop({0.5f, 2});
  auto* onTop = drop({-0.5f, 3});
  Frames(120);
  EXPECT_NEAR(onArm->transform()->position().y, 0.25f, 0.03f);
  EXPECT_NEAR(onTop->transform()->position().y, 1.25f, 0.03f);
  EXPECT_GE(onArm->GetComponent<ContactLog>()->Count("collision-enter:Walls"), 1);

  // The upright cell goes: the upper ball falls to the floor of the remaining row.
  map->SetTile({0, 1, 0}, nullptr);
  Frames(80);
  EXPECT_NEAR(onTop->transform()->position().y, 0.25f, 0.03f);
  EXPECT_NEAR(onArm->transform()->position().y, 0.25f, 0.03f);
}
