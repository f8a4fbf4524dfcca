/*
 * Drives the inspector with scripted mouse, key and pad events over a rendered scene, then reads
 * what came of them. The fixture turns events at frame offsets into an input script and runs
 * frames until they have played; tests then look at the inspector's selection and status, the
 * edited light or profile, the screen's pixels, and what input the game still sees. Inspector,
 * input and lighting are static state, so they are set up before each test and put back after it.
 * A field's rectangle can be asked for once the window has drawn that field.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/screen_buffer.h"
#include "inspector/inspector.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/source/light_fixture.h"

namespace {

using engine::Vector2;

// A lit scene on a 800 × 600 screen: a white backdrop, so the screen shows the light map, and
// one light of size 2 right of the middle, clear of the inspector's window on the left.
class InspectorTest : public light_test::LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    // The tests use fixed pixel positions such as (120, 200) for the window, which count on this
    // screen size.
    ASSERT_TRUE(engine::GraphicsDevice::InitHeadless(800, 600));
    engine::Input::Install();
    engine::Input::Reset();
    Inspector::Install();
    camera_ = MainCamera();
    WhiteBackdrop();
    light_ = Light({4.5f, 0, 0}, 2, "Lamp");
    // The scene has to be drawn before a test reads its first brightness.
    RunFrames(3);
  }
  void TearDown() override {
    // A script left over could still play its events into the next test's frames.
    engine::InputScript::Clear();
    Inspector::Shutdown();
    engine::Input::Reset();
    LightTest::TearDown();
  }

  // Plays script lines ("+N event values", N frames from the next one) through the input
  // script, as `--input` would, then runs `frames` frames.
  void Play(const std::vector<std::pair<int, std::string>>& lines, int frames) {
    std::string text;
    // The script wants absolute frame numbers, and the next frame is frameCount + 1. With
    // frameCount at 3, offset 0 becomes frame 4. Running n frames plays offsets 0 to n - 1, so
    // callers pass more frames than their largest offset.
    for (const auto& [offset, event] : lines) text += std::to_string(engine::Time::frameCount + 1 + offset) + " " + event + "\n";
    std::string error;
    auto script = engine::InputScript::Parse(text, "test", error);
    ASSERT_TRUE(script) << error;
    engine::InputScript::Use(std::move(*script));
    RunFrames(frames);
  }
  // Held on `from`, dragged `by` pixels in ten steps, let go.
  void Drag(Vector2 from, Vector2 by, int framesAfter = 2) {
    std::vector<std::pair<int, std::string>> lines = {{0, "mouse-move " + At(from)}, {1, "mouse-down 0"}};
    // Step i falls on offset 1 + i, so the moves fill offsets 2 to 11 and the release comes at 12.
    // Each position is worked out from the start, so no rounding adds up: a drag by 100 moves 10
    // pixels a frame and ends on 100.
    for (int i = 1; i <= 10; ++i) lines.push_back({1 + i, "mouse-move " + At(from + Vector2{by.x * i / 10, by.y * i / 10})});
    lines.push_back({12, "mouse-up 0"});
    Play(lines, 13 + framesAfter);
  }
  // The pointer arrives a frame before the press, so the window has seen it hover there by then.
  void Click(Vector2 at) { Play({{0, "mouse-move " + At(at)}, {1, "mouse-down 0"}, {2, "mouse-up 0"}}, 4); }
  static std::string At(Vector2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
  // The same coordinates are used for mouse events and for reading pixels, so both have to count
  // from the same corner.
  Vector2 Screen(Vector2 world) const {
    const engine::Vector3 s = camera_->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // The screen's brightness at a world point (the red channel, 0 to 255).
  int Brightness(Vector2 world) const {
    const Vector2 s = Screen(world);
    return engine::ScreenBuffer::ReadPixels()->GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y)).r;
  }

  engine::Camera* camera_ = nullptr;
  LightingSource2D* light_ = nullptr;
};

TEST_F(InspectorTest, AScriptOpensItClicksALightDragsItsSizeAndThePictureChanges) {
  const Vector2 lamp{4.5f, 0}, beyond{7.5f, 0};  // beyond: 3 units right of the lamp, out of its reach
  const int before = Brightness(beyond);

  // The click lands a few pixels off the lamp on purpose: the light has to be picked for being
  // nearest, not for being hit exactly. It waits until frame 3, after the key has opened the
  // window.
  Play({{0, "key-down F10"}, {1, "key-up F10"}, {3, "mouse-move " + At(Screen(lamp) + Vector2{6, -4})},
        {4, "mouse-down 0"}, {5, "mouse-up 0"}},
       8);
  ASSERT_TRUE(Inspector::isOpen());
  ASSERT_EQ(Inspector::selection().component.get(), light_) << "the click in the world picks the nearest";
  auto field = Inspector::FieldRect("lightSize");
  ASSERT_TRUE(field) << "the selected light's fields are shown";
  ASSERT_GT(field->y, 0) << "within the window";

  // Held on the field and dragged 100 pixels right: 0.05 units a pixel.
  Drag(field->center(), {100, 0});
  Play({{0, "key-down F10"}, {1, "key-up F10"}}, 4);

  EXPECT_FALSE(Inspector::isOpen());
  // From 2, a drag of 100 pixels at 0.05 should end near 7; the band leaves 1.5 on either side.
  EXPECT_GT(light_->lightSize, 5.5f);
  EXPECT_LT(light_->lightSize, 8.5f);
  const int after = Brightness(beyond);
  // The point was outside the light's size of 2 and is inside the new one, so its red channel has
  // to rise by more than 40 of 255.
  EXPECT_GT(after, before + 40) << "the light reaches 3 units now: " << before << " -> " << after;
}

TEST_F(InspectorTest, ClicksOnItsWindowAndKeysWhileItHasTheFocusNeverReachTheGame) {
  Play({{0, "key-down F10"}, {1, "key-up F10"}}, 3);
  ASSERT_TRUE(Inspector::isOpen());
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::F10)) << "the inspector's key is its own";
  const Vector2 onWindow{120, 200}, inWorld = Screen({4, 3});

  // The rows build on each other: the focus a click takes or gives back stays for the keys that
  // follow and into the next row, so their order matters.
  struct Step {
    const char* what;
    Vector2 click;
    bool gameSeesClick;
    bool gameSeesKeys;
  };
  const Step steps[] = {
      {"a click on the window takes the focus", onWindow, false, false},
      {"a click in the world gives it back", inWorld, true, true},
      {"the window again", onWindow, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The press comes on the last frame run, because GetMouseButtonDown is true for the frame of
    // the press alone.
    Play({{0, "mouse-move " + At(s.click)}, {1, "mouse-down 0"}}, 2);
    EXPECT_EQ(engine::Input::GetMouseButtonDown(0), s.gameSeesClick);
    Play({{0, "mouse-up 0"}}, 1);
    EXPECT_FALSE(engine::Input::GetMouseButton(0)) << "a release always reaches the game";
    // A key and a pad button go down in the same frame, since the focus has to hold back both.
    Play({{0, "key-down W"}, {0, "pad-connect 1 Pad"}, {0, "pad-down 1 0"}}, 1);
    EXPECT_EQ(engine::Input::GetKey(engine::KeyCode::W), s.gameSeesKeys);
    EXPECT_EQ(engine::Input::GetKey(engine::KeyCode::JoystickButton0), s.gameSeesKeys);
    // Let go again, so that the next row starts with nothing held.
    Play({{0, "key-up W"}, {0, "pad-up 1 0"}}, 1);
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::W));
  }
  EXPECT_EQ(Inspector::selection().component.get(), light_) << "the world click picked the only item";
}

TEST_F(InspectorTest, TheProfilesFieldsReachTheLightingAtOnceAndSaveToItsFile) {
  // A profile of its own, in an assets root of its own.
  const auto root = std::filesystem::temp_directory_path() / ("shadeball_inspector_profile_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Profiles");
  // The test saves into this copy, so the shipped profile stays as it is. Overwriting lets a copy
  // left by an earlier run with the same process id be replaced.
  std::filesystem::copy_file(std::filesystem::path(SHADEBALL_ASSETS_DIR) / "Profiles/Lighting Showcase.json",
                             root / "Profiles/Lighting Showcase.json", std::filesystem::copy_options::overwrite_existing);
  engine::Resources::SetRoot(root);
  // The path is looked up under the resource root, so the root has to be changed first.
  Lighting2D::profile = Lighting2DSettingsProfile::Load("Profiles/Lighting Showcase");
  ASSERT_NE(Lighting2D::profile, nullptr);
  Lighting2D::UpdateByProfile(Lighting2D::profile.get());
  const float shipped = Lighting2D::profile->dayLightingSettings.sunDirection;

  Play({{0, "key-down F10"}, {1, "key-up F10"}}, 3);
  auto header = Inspector::FieldRect("Lighting profile");
  ASSERT_TRUE(header);
  // The profile's fields are drawn once its header is unfolded; before that sunDirection has no
  // rectangle to drag.
  Click(header->center());
  Play({{0, "mouse-move 120 300"}, {1, "mouse-wheel -4"}}, 3);  // the window scrolled down
  auto field = Inspector::FieldRect("sunDirection");
  ASSERT_TRUE(field) << "the profile's fields are shown under its header";
  ASSERT_GT(field->y, 0) << "within the window";
  Drag(field->center(), {60, 0});  // 0.01 degrees a pixel
  const float edited = Lighting2D::profile->dayLightingSettings.sunDirection;
  // 60 pixels at 0.01 make about 0.6, and half of that is asked for.
  EXPECT_GT(edited, shipped + 0.3f);
  EXPECT_EQ(Lighting2D::dayLightingSettings.sunDirection, edited) << "the settings follow at once";

  Play({{0, "mouse-move 120 300"}, {1, "mouse-wheel 10"}}, 3);  // back to the top
  // If the button isn't shown, the click goes to an empty rectangle's centre and the status check
  // below fails, instead of an empty optional being read.
  Click(Inspector::FieldRect("Save profile").value_or(engine::Rect{}).center());
  EXPECT_EQ(Inspector::status(), "Saved Lighting Showcase.json");
  auto saved = Lighting2DSettingsProfile::Load("Profiles/Lighting Showcase");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->dayLightingSettings.sunDirection, edited);
  // Compares the whole profile, so a field lost or changed in saving shows up even though one
  // alone was edited.
  EXPECT_EQ(saved->ToJson(), Lighting2D::profile->ToJson());
  // The root is shared by later tests, so it goes back to the shipped assets before the folder is
  // deleted.
  engine::Resources::SetRoot(SHADEBALL_ASSETS_DIR);
  std::filesystem::remove_all(root);
}

TEST_F(InspectorTest, ClosedItBeginsNoFrameAndLeavesTheGameAllItsInput) {
  // Opened and closed again, so that the ImGui context exists and its frame counter can be read.
  Play({{0, "key-down F10"}, {1, "key-up F10"}, {3, "key-down F10"}, {4, "key-up F10"}}, 6);
  ASSERT_FALSE(Inspector::isOpen());
  ASSERT_NE(ImGui::GetCurrentContext(), nullptr) << "it was open once";
  const int frames = ImGui::GetFrameCount();
  // The click falls where the window would be if it were open. Button and key are not released, so
  // the game has to see both as held at the end.
  Play({{0, "mouse-move 120 200"}, {1, "mouse-down 0"}, {1, "key-down W"}}, 3);
  EXPECT_EQ(ImGui::GetFrameCount(), frames);
  EXPECT_TRUE(engine::Input::GetMouseButton(0));
  EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::W));
}

}  // namespace
