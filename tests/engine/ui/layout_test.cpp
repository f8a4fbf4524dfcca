/*
 * Checks the geometry and inherited state of interface elements without drawing a frame. Tests set
 * anchors, pivots, sizes, scales, screen sizes or group switches on the canvas the fixture built,
 * then read the computed result straight back through ExpectRect or a scalar check. Values must
 * therefore follow their inputs at once, with no layout pass between a write and the next read.
 * Rectangles count from the bottom left, in canvas units for CanvasRect and in pixels for
 * ScreenRect.
 */
#include <cmath>

#include "engine/core/color.h"
#include "engine/ui/canvas_group.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

using LayoutTest = UiTest;

// Compares with a tolerance of 0.001 because scaled and pivoted positions come out of float
// arithmetic and need not match to the last bit.
void ExpectRect(const Rect& r, Rect want) {
  EXPECT_NEAR(r.x, want.x, 1e-3f);
  EXPECT_NEAR(r.y, want.y, 1e-3f);
  EXPECT_NEAR(r.width, want.width, 1e-3f);
  EXPECT_NEAR(r.height, want.height, 1e-3f);
}

// A size is the anchor span times the parent's size plus sizeDelta, and the pivot then lands on
// the matching point of that span plus the position. "Stretched with margins" gives 1280 - 40 =
// 1240 by 720 - 20 = 700; its centre pivot stays at (640, 360), so the corner is (640 - 620, 360 -
// 350) = (20, 10).
TEST_F(LayoutTest, AnchorsPivotSizeAndPositionPlaceTheRect) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect want;
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
      {"offset from centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {600, 315, 100, 50}},
      {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660, 100, 50}},
      {"bottom-left, pivot bottom-left", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {20, 30}, {5, 5, 20, 30}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 640, 1280, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* go = GameObject::Create(c.what);
    go->transform()->SetParent(canvas->transform(), false);
    auto* rt = RectTransform::Of(go);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.sizeDelta;
    ExpectRect(rt->CanvasRect(), c.want);
  }
}

TEST_F(LayoutTest, ChildrenFollowTheirParentAndItsScale) {
  RectTransform* panel = Element("panel", canvas->gameObject(), {640, 360}, {400, 200});
  auto* child = GameObject::Create("child");
  child->transform()->SetParent(panel->transform(), false);
  auto* rt = RectTransform::Of(child);
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 0};
  rt->pivot = {0.5f, 0};
  rt->sizeDelta = {0, 20};  // a strip along the panel's bottom edge
  ExpectRect(rt->CanvasRect(), {440, 260, 400, 20});

  // The panel's 400x200 becomes 200x400 around (640, 360), which puts its corner at (540, 160).
  // The child's strip scales with it, from 400x20 to 200x40.
  panel->transform()->SetLocalScale({0.5f, 2, 1});  // scaled about the panel's centre
  ExpectRect(panel->CanvasRect(), {540, 160, 200, 400});
  ExpectRect(rt->CanvasRect(), {540, 160, 200, 40});
  // size() stays in the element's own units, so an ancestor's scale must not show in it.
  EXPECT_EQ(rt->size(), (Vector2{400, 20}));

  panel->transform()->SetLocalScale({-1, 1, 1});  // mirrored: still a proper rectangle
  ExpectRect(panel->CanvasRect(), {440, 260, 400, 200});
}

// Match 0 takes the width ratio, 1 the height ratio, and values between blend them geometrically:
// 1920x720 has ratios 1.5 and 1, so 0.5 gives sqrt(1.5), not 1.25.
TEST_F(LayoutTest, CanvasScalesFromItsReferenceResolution) {
  struct Case {
    Vector2 screen;
    float match, scale;
  } cases[] = {
      {{1280, 720}, 0.5f, 1},        {{2560, 1440}, 0.5f, 2},          {{640, 360}, 0.5f, 0.5f},
      {{1920, 720}, 0, 1.5f},         {{1920, 720}, 1, 1},               {{1920, 720}, 0.5f, std::sqrt(1.5f)},
      {{720, 1280}, 0.5f, 1},  // portrait: 0.5625 wide and 1.7778 high balance out
  };
  RectTransform* corner = Element("corner", canvas->gameObject(), {0, 0}, {100, 50});
  // Anchors and pivot all in the top-right corner, so the element touches both edges at any screen
  // size; at 2560x1440 its screen rectangle starts at (2360, 1340).
  corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    Screen::SetResolution(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y), false);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    ExpectRect(canvas->area(), {0, 0, c.screen.x / c.scale, c.screen.y / c.scale});
    // A corner-anchored element stays in its corner at its scaled size.
    ExpectRect(corner->ScreenRect(), {c.screen.x - 100 * c.scale, c.screen.y - 50 * c.scale, 100 * c.scale,
                                      50 * c.scale});
  }
}

// A zero, negative or NaN reference side must yield exactly 1, not an infinite or NaN scale.
TEST_F(LayoutTest, UnusableReferenceGivesScaleOne) {
  for (Vector2 ref : {Vector2{0, 720}, Vector2{1280, -1}, Vector2{NAN, 720}}) {
    canvas->referenceResolution = ref;
    EXPECT_EQ(canvas->scaleFactor(), 1);
  }
  // The loop left a NaN reference behind. With both ratios at 2, every finite blend gives 2, so
  // only a NaN match leaking through could fail this.
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = NAN;
  Screen::SetResolution(2560, 1440, false);
  EXPECT_NEAR(canvas->scaleFactor(), 2, 1e-5f);
}

TEST_F(LayoutTest, NestedCanvasGroupsMultiplyAlphaAndCombineSwitches) {
  RectTransform* outer = Element("outer", canvas->gameObject(), {640, 360}, {400, 400});
  RectTransform* inner = Element("inner", outer->gameObject(), {200, 200}, {100, 100});
  auto* g = inner->gameObject()->AddComponent<Image>();
  g->color = {1, 0.5f, 0.25f, 0.8f};
  auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
  auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
  outerGroup->alpha = 0.5f;
  innerGroup->alpha = 0.5f;
  // 0.5 * 0.5 = 0.25 from the two groups; the image's own 0.8 then brings the final alpha to 0.2.
  EXPECT_NEAR(CanvasGroup::AlphaAt(inner->gameObject()), 0.25f, 1e-6f);
  Color c = g->FinalColor();
  EXPECT_NEAR(c.a, 0.2f, 1e-6f);
  EXPECT_EQ(c.g, 0.5f);  // colour itself untouched

  innerGroup->SetEnabled(false);  // a disabled group does nothing
  EXPECT_NEAR(CanvasGroup::AlphaAt(inner->gameObject()), 0.5f, 1e-6f);
  outerGroup->alpha = 7;  // out of range
  // The product is clamped to 1. The inner group is still disabled, so the outer one alone decides
  // this and the switches below.
  EXPECT_EQ(CanvasGroup::AlphaAt(inner->gameObject()), 1.0f);

  EXPECT_TRUE(CanvasGroup::InteractableAt(inner->gameObject()));
  outerGroup->interactable = false;
  EXPECT_FALSE(CanvasGroup::InteractableAt(inner->gameObject()));
  // Groups act on their own object and downwards, so the canvas above keeps its input.
  EXPECT_TRUE(CanvasGroup::InteractableAt(canvas->gameObject()));
  outerGroup->blocksRaycasts = false;
  EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(inner->gameObject()));
}

}  // namespace
