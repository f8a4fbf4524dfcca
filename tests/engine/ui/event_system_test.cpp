/*
 * Feeds hand-built input frames to the UI event system and checks which control is selected, how
 * it is tinted and whether its click handler ran. A call to Process stands for one frame, and its
 * effect depends on the frames before it: a click takes a press and then a release, and a held
 * direction repeats only as time passes. Tests therefore send release or empty frames between
 * steps where a fresh press is meant. The navigation tests share a small layout of buttons, start
 * with the top one selected and count clicks per button.
 */
#include "engine/core/debug.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

using EventSystemTest = UiTest;

// The answer follows the live state: an inactive object and a disabled component both drop out,
// and the next system takes over.
TEST_F(EventSystemTest, CurrentIsTheFirstLiveSystem) {
  EXPECT_EQ(EventSystem::current(), nullptr);
  EventSystem* first = MakeEventSystem();
  EventSystem* second = MakeEventSystem();
  EXPECT_EQ(EventSystem::current(), first);
  first->gameObject()->SetActive(false);
  EXPECT_EQ(EventSystem::current(), second);
  second->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(EventSystemTest, SelectingHighlightsAndClearingRemovesIt) {
  EventSystem* es = MakeEventSystem();
  Button* a = MakeButton("A", {640, 400});
  Button* b = MakeButton("B", {640, 300});
  a->colors.selectedColor = {0, 1, 0, 1};
  auto* look = a->GetComponent<Graphic>();

  es->SetSelectedGameObject(a->gameObject());
  EXPECT_EQ(es->currentSelectedGameObject(), a->gameObject());
  EXPECT_EQ(a->currentSelectionState(), SelectionState::Selected);
  EXPECT_EQ(look->tint(), (Color{0, 1, 0, 1}));

  // Selecting another button has to restore the old one's look as well as highlight the new one.
  es->SetSelectedGameObject(b->gameObject());
  EXPECT_EQ(a->currentSelectionState(), SelectionState::Normal);
  EXPECT_EQ(look->tint(), Color::white());
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Selected);

  es->SetSelectedGameObject(nullptr);
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Normal);
}

TEST_F(EventSystemTest, ClearingThenReselectingShowsTheHighlightAgain) {
  EventSystem* es = MakeEventSystem();
  Button* b = MakeButton("B", {640, 300});
  b->Select();
  // The end screen is hidden and shown again: the control lost its look meanwhile.
  canvas->gameObject()->SetActive(false);
  EXPECT_EQ(b->GetComponent<Graphic>()->tint(), Color::white());
  canvas->gameObject()->SetActive(true);
  // Clearing first makes the next call a real change of selection and not a repeat of the same
  // object.
  es->SetSelectedGameObject(nullptr);
  es->SetSelectedGameObject(b->gameObject());
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Selected);
  EXPECT_EQ(b->GetComponent<Graphic>()->tint(), b->colors.selectedColor);
}

TEST_F(EventSystemTest, DeactivatingTheSystemClearsTheSelection) {
  EventSystem* es = MakeEventSystem();
  Button* b = MakeButton("B", {640, 300});
  b->Select();
  // The button stays active, so its return to Normal comes from the system letting go of it.
  es->gameObject()->SetActive(false);
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Normal);
}

TEST_F(EventSystemTest, StatesTintTheTargetGraphic) {
  EventSystem* es = MakeEventSystem();
  Button* b = MakeButton("B", {640, 360});
  // In order: normal, highlighted, pressed, selected, disabled and the multiplier. The five
  // colours differ, so a tint identifies its state.
  b->colors = {{1, 1, 1, 1}, {0.9f, 0.9f, 0.9f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 1, 0, 1}, {0.2f, 0.2f, 0.2f, 0.5f}, 1};
  auto* look = b->GetComponent<Graphic>();
  auto tint = [&] { return look->tint(); };

  EXPECT_EQ(tint(), (Color{1, 1, 1, 1}));
  es->Process(Pointer(-1, {640, 360}, false));
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Highlighted);
  EXPECT_EQ(tint(), (Color{0.9f, 0.9f, 0.9f, 1}));
  es->Process(Pointer(-1, {640, 360}, true));
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Pressed);
  EXPECT_EQ(tint(), (Color{0.5f, 0.5f, 0.5f, 1}));
  // The pointer still rests on the button, so this also shows that Selected wins over Highlighted.
  es->Process(Pointer(-1, {640, 360}, false));
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Selected);  // the press selected it
  EXPECT_EQ(tint(), (Color{0, 1, 0, 1}));

  b->interactable = false;
  b->LateUpdate();  // the frame notices a switched-off control
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Disabled);
  EXPECT_EQ(tint(), (Color{0.2f, 0.2f, 0.2f, 0.5f}));

  b->interactable = true;
  b->colors.colorMultiplier = 2;
  b->LateUpdate();
  // The multiplier scales alpha too and nothing is clamped: (0, 1, 0, 1) · 2. The green is the
  // selected colour, so the selection outlived the time the button was switched off.
  EXPECT_EQ(tint(), (Color{0, 2, 0, 2}));
}

TEST_F(EventSystemTest, TargetGraphicMayLieElsewhere) {
  // Select is given no system and uses the current one, so one has to exist even though the test
  // never refers to it.
  MakeEventSystem();
  Button* b = MakeButton("B", {640, 360});
  RectTransform* label = Element("label", b->gameObject(), {100, 30}, {100, 20});
  auto* text = label->gameObject()->AddComponent<Image>();
  b->targetGraphic = text;
  b->Select();
  EXPECT_EQ(text->tint(), b->colors.selectedColor);
  EXPECT_EQ(b->GetComponent<Graphic>()->tint(), Color::white());
}

// Buttons in a column, and one to the right of the middle one.
class NavigationTest : public UiTest {
 protected:
  // The event system must exist before the last line, which selects the top button through it.
  void SetUp() override {
    UiTest::SetUp();
    es = MakeEventSystem();
    top = MakeButton("Top", {640, 500}, &clicks[0]);
    middle = MakeButton("Middle", {640, 400}, &clicks[1]);
    bottom = MakeButton("Bottom", {640, 300}, &clicks[2]);
    side = MakeButton("Side", {1000, 420}, &clicks[3]);
    top->Select();
  }
  GameObject* selected() const { return es->currentSelectedGameObject(); }
  EventSystem* es;
  Button *top, *middle, *bottom, *side;
  // Indexed in the order of creation: top, middle, bottom, side.
  int clicks[4] = {};
};

TEST_F(NavigationTest, MovesGoToTheNearestControlInTheirDirection) {
  struct Step {
    Vector2 move;
    Button* expect;
  };
  // Each step is a fresh press (released in between).
  for (Step s : std::initializer_list<Step>{{{0, -1}, middle},
                                           {{0, -1}, bottom},
                                           {{0, -1}, bottom},  // nothing below: stays
                                           {{0, 1}, middle},
                                           {{1, 0}, side},
                                           {{-1, 0}, middle},
                                           {{0.3f, -0.9f}, bottom},  // the larger axis wins
                                           {{0.5f, 0.2f}, bottom}}) {  // inside the dead zone
    es->Process(Move(s.move.x, s.move.y));
    // Without this release the next step would count as the same held direction and wait for the
    // repeat delay.
    es->Process(Move(0, 0));
    EXPECT_EQ(selected(), s.expect->gameObject()) << s.move.x << "," << s.move.y;
  }
}

// A control is passed over for any of three reasons: not interactable, inactive, or navigation
// mode None. The earlier reason is undone before the next is tried, so each move tests one alone.
TEST_F(NavigationTest, SkipsControlsThatCannotTakeIt) {
  middle->interactable = false;
  es->Process(Move(0, -1));
  EXPECT_EQ(selected(), bottom->gameObject());
  es->Process(Move(0, 0));
  middle->interactable = true;
  middle->gameObject()->SetActive(false);
  es->Process(Move(0, 1));
  EXPECT_EQ(selected(), top->gameObject());
  es->Process(Move(0, 0));
  middle->gameObject()->SetActive(true);
  middle->navigation.mode = Navigation::Mode::None;
  es->Process(Move(0, -1));
  EXPECT_EQ(selected(), bottom->gameObject());
}

TEST_F(NavigationTest, ModesLimitOrFixTheTargets) {
  top->navigation.mode = Navigation::Mode::Horizontal;
  EXPECT_EQ(top->FindSelectableOnMove(MoveDirection::Down), nullptr);
  EXPECT_EQ(top->FindSelectableOnMove(MoveDirection::Right), side);
  top->navigation.mode = Navigation::Mode::Vertical;
  EXPECT_EQ(top->FindSelectableOnMove(MoveDirection::Right), nullptr);
  EXPECT_EQ(top->FindSelectableOnMove(MoveDirection::Down), middle);
  top->navigation.mode = Navigation::Mode::Explicit;
  // Bottom is not the nearest control below, so getting it proves that the assigned target
  // replaces the search.
  top->navigation.selectOnDown = bottom;
  EXPECT_EQ(top->FindSelectableOnMove(MoveDirection::Down), bottom);
  EXPECT_EQ(top->FindSelectableOnMove(MoveDirection::Up), nullptr);
  Object::DestroyImmediate(bottom->gameObject());
  // A destroyed target counts as none. There is no fallback to the search, which would have found
  // the middle button.
  EXPECT_EQ(top->FindSelectableOnMove(MoveDirection::Down), nullptr);
}

// The frames form one long hold with no release. The first moves at once, 0.3 is too early for a
// repeat and 0.5 is late enough. After that, 0.05 since the last move is too short, while 0.1 or
// more moves again.
TEST_F(NavigationTest, HeldMoveRepeatsAfterADelayInRealTime) {
  Time::timeScale = 0;  // paused: navigation still runs
  Button* fourth = MakeButton("Fourth", {640, 200});
  Button* fifth = MakeButton("Fifth", {640, 100});
  struct Step {
    float time;
    Button* expect;
  } steps[] = {{0, middle}, {0.3f, middle}, {0.5f, bottom}, {0.55f, bottom}, {0.6f, fourth}, {0.65f, fourth}, {0.75f, fifth}};
  for (const Step& s : steps) {
    // Time is set by hand, which makes the delays exact and independent of how fast the test runs.
    Time::unscaledTime = s.time;
    es->Process(Move(0, -1));
    EXPECT_EQ(selected(), s.expect->gameObject()) << s.time;
  }
}

// After IgnoreHeldMove a direction held (even one that changes) moves nothing until every
// direction is let go; the next press moves again.
TEST_F(NavigationTest, IgnoredHeldMoveWaitsForTheRelease) {
  es->Process(Move(0, -1));
  ASSERT_EQ(selected(), middle->gameObject());
  es->IgnoreHeldMove();
  struct Step {
    float time;
    Vector2 move;
    Button* expect;
  } steps[] = {{0.1f, {0, -1}, middle}, {0.9f, {0, -1}, middle}, {1.0f, {0, 1}, middle},
               {1.1f, {0, 0}, middle},  {1.2f, {0, -1}, bottom}};
  for (const Step& s : steps) {
    // At 0.9 a normal hold would long since have repeated, and at 1.0 the direction turns to up,
    // which would otherwise lead to the top button. Only the neutral frame at 1.1 ends the wait.
    Time::unscaledTime = s.time;
    es->Process(Move(s.move.x, s.move.y));
    EXPECT_EQ(selected(), s.expect->gameObject()) << s.time;
  }
}

TEST_F(NavigationTest, SubmitClicksTheSelectedButtonOnly) {
  es->Process(Move(0, -1));
  es->Process(Submit());
  EXPECT_EQ(clicks[1], 1);
  EXPECT_EQ(clicks[0] + clicks[2] + clicks[3], 0);

  // The button remains selected, so it is the submit itself that must respect the switch.
  middle->interactable = false;
  es->Process(Submit());
  EXPECT_EQ(clicks[1], 1);
  es->SetSelectedGameObject(nullptr);
  es->Process(Submit());
  // The sum is still the one click from the start: with nothing selected, submit reaches no
  // button.
  EXPECT_EQ(clicks[0] + clicks[1] + clicks[2] + clicks[3], 1);
}

TEST_F(NavigationTest, MouseClickNeedsPressAndReleaseOnTheSameButton) {
  auto frame = [&](Vector2 at, bool held) { es->Process(Pointer(-1, at, held)); };
  frame({640, 400}, false);
  EXPECT_EQ(middle->currentSelectionState(), SelectionState::Highlighted);
  frame({640, 400}, true);
  // Selection happens on the press; the click has to wait for the release.
  EXPECT_EQ(selected(), middle->gameObject());
  frame({640, 400}, false);
  EXPECT_EQ(clicks[1], 1);

  // The press belongs to the middle button and the release lands on the bottom one, so neither is
  // clicked.
  frame({640, 400}, true);
  frame({640, 300}, true);  // dragged off onto another button
  frame({640, 300}, false);
  EXPECT_EQ(clicks[1], 1);
  EXPECT_EQ(clicks[2], 0);

  frame({100, 100}, true);  // a press on nothing clears the selection
  EXPECT_EQ(selected(), nullptr);
  frame({100, 100}, false);
}

TEST_F(NavigationTest, TouchTapClicksAndHoversOnlyWhileDown) {
  es->Process(Pointer(3, {1000, 420}, true));
  EXPECT_EQ(side->currentSelectionState(), SelectionState::Pressed);
  es->Process(Pointer(3, {1000, 420}, false));
  EXPECT_EQ(clicks[3], 1);
  es->SetSelectedGameObject(nullptr);
  // A mouse resting here would leave the button Highlighted, but a lifted finger no longer hovers.
  EXPECT_EQ(side->currentSelectionState(), SelectionState::Normal);  // the finger is gone
  es->Process(UIInputFrame{});

  es->Process(Pointer(4, {640, 500}, true));
  es->Process(UIInputFrame{});  // the touch vanished without ending over the button
  EXPECT_EQ(clicks[0], 0);
  // The press had already selected the button, and losing the touch cancels only the click.
  EXPECT_EQ(top->currentSelectionState(), SelectionState::Selected);
}

TEST_F(NavigationTest, TopmostGraphicTakesThePointer) {
  auto* overlay = GameObject::Create("Overlay")->AddComponent<Canvas>();
  overlay->sortingOrder = 1;
  auto* blocker = Element("blocker", overlay->gameObject(), {640, 400}, {50, 50})->gameObject();
  blocker->AddComponent<Image>();
  // The blocker has no button, yet the result is null and not the button below: the topmost
  // graphic decides, even when it leads to no control.
  EXPECT_EQ(GraphicRaycaster::SelectableAt({640, 400}), nullptr);
  EXPECT_EQ(GraphicRaycaster::SelectableAt({700, 400}), middle);

  auto* group = overlay->gameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(GraphicRaycaster::SelectableAt({640, 400}), middle);
  // Blocking is restored first, so that the next result depends on the graphic's own switch alone.
  group->blocksRaycasts = true;
  blocker->GetComponent<Graphic>()->raycastTarget = false;
  EXPECT_EQ(GraphicRaycaster::SelectableAt({640, 400}), middle);

  // Within a canvas, a later sibling is drawn over an earlier one.
  EXPECT_EQ(GraphicRaycaster::SelectableAt({640, 425}), middle);
  // Both buttons contain (640, 425), and this one was added later, so it takes the point from the
  // middle button.
  Button* cover = MakeButton("Cover", {640, 440});
  EXPECT_EQ(GraphicRaycaster::SelectableAt({640, 425}), cover);
}

TEST_F(NavigationTest, HandlersMayDestroyTheirButton) {
  // Added after the counting listener from SetUp. The button is thus destroyed while its own click
  // is still being handled inside Process.
  middle->onClick.AddListener([this] { Object::DestroyImmediate(middle->gameObject()); });
  es->Process(Pointer(-1, {640, 400}, true));
  es->Process(Pointer(-1, {640, 400}, false));
  EXPECT_EQ(clicks[1], 1);
  // These frames come after the destruction, when the system must no longer act on the button that
  // was hovered, pressed and selected.
  es->Process(Pointer(-1, {640, 400}, false));
  es->Process(Submit());
  EXPECT_EQ(selected(), nullptr);
}

}  // namespace
