/*
 * Drives the menu scene headless and checks what a player would see or keep: the selection, the
 * scene gone to, the captions, the sounds and the stored settings. The fixture builds the menu
 * anew for each test, and Play turns a short script of key and pad events into input for the
 * coming frames, then runs them. SetUp loads the scene but runs no frame, so tests let at least
 * one pass before they look at the selection. Settings tests compare three views of a change: the
 * data in memory, the file in dataDir and the text on the button. SettingsPanelTest adds the steps
 * that open the panel.
 */
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "../game_fixture.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/sprite.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/global_game_state.h"
#include "game/languages/localization_manager.h"
#include "game/languages/localized_text.h"
#include "game/menu/main_menu.h"
#include "game/menu/settings_panel.h"
#include "game/scenes/menu_scene.h"
#include "game/services/analytics/analytics.h"
#include "game/services/audio_manager.h"
#include "game/services/game_audio_mixer.h"
#include "game/services/game_input.h"
#include "game/services/s_manager.h"
#include "game/settings/settings_manager.h"

using engine::GameObject;

namespace {

// The menu scene as the game builds it, with a stand-in match scene to go to.
class MenuSceneTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Application::isHeadless = true;
    ASSERT_TRUE(engine::AudioSystem::Open());
    engine::Input::Reset();
    engine::Input::Install();
    InstallGameInput();
    // Both modes start at values the menu has to replace, so the start test cannot pass on
    // leftovers: after one frame it expects NONE for the game mode and PC for the input mode.
    GlobalGameState::gGameMode = GameMode::MULTIPLAYER;
    GlobalGameState::gInputMode = InputMode::NONE;
    engine::SceneManager::RegisterScene("Menu", BuildMenuScene);
    // Each of these scenes holds a single bare object, so a submit is judged by the active scene's
    // name without a real match running. The full-screen test also looks for "Match" to show that
    // no match began.
    engine::SceneManager::RegisterScene("InGame", [] { GameObject::Create("Match"); });
    engine::SceneManager::RegisterScene("Showcase", [] { GameObject::Create("Dungeon"); });
    engine::SceneManager::LoadScene("Menu");
    // Carries out the load requested just above, so the menu's objects exist before the first
    // frame runs.
    engine::SceneManager::ProcessPendingLoad();
  }
  void TearDown() override {
    // A script can hold events for frames that never ran; they are dropped here so that none
    // reaches the next test.
    engine::InputScript::Clear();
    engine::Input::Reset();
    GameTest::TearDown();
  }
  // Plays a script whose frames count from the next one.
  static void Play(const std::string& script, int frames) {
    std::string shifted, error;
    // Scripts count from 1 while the engine counts on from the start: with frameCount at 40, "1
    // key-down Return" becomes "41 key-down Return".
    int base = engine::Time::frameCount;
    std::size_t start = 0;
    while (start < script.size()) {
      std::size_t end = script.find('\n', start);
      // On the last line end is npos, and substr cuts the oversized length back to what is left of
      // the script. A closing line break is harmless, as start then equals the size and the loop
      // ends.
      std::string line = script.substr(start, end - start);
      // Each line needs a frame number, a space and an event. Without the space, the second substr
      // below would start at npos and throw std::out_of_range.
      std::size_t space = line.find(' ');
      shifted += std::to_string(std::stoi(line.substr(0, space)) + base) + line.substr(space) + "\n";
      start = end == std::string::npos ? script.size() : end + 1;
    }
    auto events = engine::InputScript::Parse(shifted, "menu.txt", error);
    // A script that does not parse fails here with the parser's message and runs no frames. The
    // assertion returns from Play only, so the calling test still goes on to its own checks.
    ASSERT_TRUE(events) << error;
    engine::InputScript::Use(*events);
    // The count should normally exceed the script's last frame, so that the effects of the last
    // event are in place when the test looks.
    RunFrames(frames);
  }
  static GameObject* Selected() {
    auto* events = engine::EventSystem::current();
    return events ? events->currentSelectedGameObject() : nullptr;
  }
  std::string AnalyticsLog() const { return ReadFile(dataDir / Analytics::kFileName); }
};

TEST_F(MenuSceneTest, StartClearsTheModeSelectsTheFirstButtonAndSendsTheEvent) {
  RunFrames(1);
  EXPECT_EQ(GlobalGameState::gGameMode, GameMode::NONE);
  EXPECT_EQ(GlobalGameState::gInputMode, InputMode::PC);
  ASSERT_NE(engine::EventSystem::current(), nullptr);
  EXPECT_EQ(Selected(), GameObject::Find("SingleplayerButton"));
  // The quotes are part of the search, so a longer name that merely contains main_menu does not
  // match.
  EXPECT_NE(AnalyticsLog().find("\"main_menu\""), std::string::npos);
  GameObject* music = GameObject::FindWithTag("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->name, "BackgroundMusic");
  EXPECT_TRUE(music->GetComponent<engine::AudioSource>()->isPlaying());
  ASSERT_TRUE(AudioManager::instance);
  EXPECT_EQ(AudioManager::instance->audioList.at(0)->name.find("click") != std::string::npos, true);
  float level = 99;
  ASSERT_TRUE(GameAudioMixer()->GetFloat("volume", level));
  // The mixer works in decibels: the default volume of 0.75 gives 20 × log10(0.75) = -2.4988.
  EXPECT_NEAR(level, -2.4988f, 1e-3f);  // the default volume, applied
  // Find passes over inactive objects, so this says that the pad hints are hidden, not that they
  // were never built.
  EXPECT_FALSE(GameObject::Find("GamepadLayer"));
}

TEST_F(MenuSceneTest, SubmittingWithTheKeyboardStartsAMatchInEitherModeOrTheShowcase) {
  struct Case {
    const char* what;
    const char* script;
    const char* scene;
    GameMode mode;
  };
  for (const Case& c :
       {Case{"first button", "1 key-down Return\n2 key-up Return", "InGame", GameMode::SINGLEPLAYER},
        Case{"second button", "1 key-down DownArrow\n2 key-up DownArrow\n3 key-down Return\n4 key-up Return", "InGame",
             GameMode::MULTIPLAYER},
        Case{"third button", "1 key-down DownArrow\n2 key-up DownArrow\n3 key-down DownArrow\n4 key-up DownArrow\n"
                             "5 key-down Return\n6 key-up Return",
             "Showcase", GameMode::NONE}}) {
    // The case before ended in another scene. Loading the menu again also clears the game mode, so
    // MULTIPLAYER left by the second case cannot leak into the third, which expects NONE.
    engine::SceneManager::LoadScene("Menu");
    RunFrames(2);
    Play(c.script, 7);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), c.scene) << c.what;
    EXPECT_EQ(GlobalGameState::gGameMode, c.mode) << c.what;
    // The click must still sound although its scene is gone, which works because the AudioManager
    // outlives the change of scene.
    EXPECT_TRUE(AudioManager::instance->sources.at(0)->isPlaying()) << c.what;  // the click
  }
}

// The showcase's button is named in every language.
TEST_F(MenuSceneTest, TheShowcaseButtonIsNamedInEachLanguage) {
  RunFrames(1);
  auto* label = GameObject::Find("ShowcaseButton")->GetComponentInChildren<engine::Text>();
  struct Case {
    const char* file;
    const char* caption;
  };
  for (const Case& c : {Case{"localizedText_en", "Lighting showcase"}, Case{"localizedText_es", "Muestra de luces"},
                        Case{"localizedText_fr", "Vitrine d'éclairage"}}) {
    LocalizationManager::instance->LoadLocalizedText(c.file);
    label->GetComponent<LocalizedText>()->Refresh();
    EXPECT_EQ(label->text, c.caption) << c.file;
  }
}

TEST_F(MenuSceneTest, ServicesAndMusicOutliveTheMatchAndAreNotDuplicated) {
  RunFrames(1);
  // Refs are held across the loads because they can be tested afterwards for whether their object
  // still lives.
  engine::Ref<GameObject> music = GameObject::FindWithTag("Music");
  engine::Ref<SManager> services = SManager::Instance;
  engine::Ref<AudioManager> sounds = AudioManager::instance;
  // Every return to the menu runs BuildMenuScene again, which is when a second set of services or
  // music could appear. Two round trips check that the first set survives and stays the only one.
  for (const char* scene : {"InGame", "Menu", "InGame", "Menu"}) {
    engine::SceneManager::LoadScene(scene);
    RunFrames(2);
    EXPECT_TRUE(music && services && sounds) << scene;
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Music").size(), 1u) << scene;
    EXPECT_TRUE(music->GetComponent<engine::AudioSource>()->isPlaying()) << scene;
    EXPECT_EQ(engine::FindObjectsOfType<SManager>().size(), 1u) << scene;
  }
  // The mixer's clock moves on the audio thread, which a loaded machine may not have run yet:
  // frames go on until it does, for two seconds at most.
  auto* source = music->GetComponent<engine::AudioSource>();
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (source->time() == 0.0f && std::chrono::steady_clock::now() < until) RunFrames(1);
  EXPECT_GT(source->time(), 0.0f);
}

TEST_F(MenuSceneTest, SettingsPanelChangesAppliesAndSaves) {
  RunFrames(1);
  // Down three times to "Settings", open it, the language is selected: down to volume, submit
  // twice, then back.
  Play("1 key-down DownArrow\n2 key-up DownArrow\n3 key-down DownArrow\n4 key-up DownArrow\n"
       "5 key-down DownArrow\n6 key-up DownArrow\n7 key-down Return\n8 key-up Return\n"
       "9 key-down DownArrow\n10 key-up DownArrow\n11 key-down Return\n12 key-up Return\n"
       "13 key-down Return\n14 key-up Return",
       16);
  const SettingsData& data = SettingsManager::Instance()->data;
  EXPECT_FLOAT_EQ(data.volume, 0.0f);  // 0.75, up to 1, then round to silence
  EXPECT_EQ(ReadFile(dataDir / "settings.json"), data.ToJson());
  float level = 0;
  ASSERT_TRUE(GameAudioMixer()->GetFloat("volume", level));
  // The logarithm of a zero volume has no finite value, so silence is expected as a fixed floor of
  // -80 dB.
  EXPECT_FLOAT_EQ(level, -80.0f);
  auto* label = GameObject::Find("VolumeButton")->GetComponentInChildren<engine::Text>();
  EXPECT_EQ(label->text, "Volume: 0%");
  // The volume button is still selected, so three steps down reach Back; from the language button
  // it takes four.
  Play("1 key-down DownArrow\n2 key-up DownArrow\n3 key-down DownArrow\n4 key-up DownArrow\n"
       "5 key-down DownArrow\n6 key-up DownArrow\n7 key-down Return\n8 key-up Return",
       10);
  EXPECT_TRUE(GameObject::Find("Buttons"));  // back to the menu, with Settings selected again
  EXPECT_FALSE(GameObject::Find("SettingsPanel"));
  EXPECT_EQ(Selected(), GameObject::Find("SettingsButton"));
}

// The panel takes the place of the menu's heading and buttons; Back and the cancel key (Escape,
// the pad's B) both bring them back.
TEST_F(MenuSceneTest, SettingsPanelHidesTheMenuAndClosesOnBackOrCancel) {
  RunFrames(1);
  struct Case {
    const char* close;
    const char* why;
  } cases[] = {
      {"1 key-down Escape\n2 key-up Escape", "Escape"},
      {"1 pad-connect 1 Pad\n2 pad-down 1 1\n3 pad-up 1 1", "pad B"},
      {"1 key-down DownArrow\n2 key-up DownArrow\n3 key-down DownArrow\n4 key-up DownArrow\n"
       "5 key-down DownArrow\n6 key-up DownArrow\n7 key-down DownArrow\n8 key-up DownArrow\n"
       "9 key-down Return\n10 key-up Return",
       "Back button"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The selection is set directly, so each way of closing starts from the same button whatever
    // the case before left selected.
    engine::EventSystem::current()->SetSelectedGameObject(GameObject::Find("SettingsButton"));
    Play("1 key-down Return\n2 key-up Return", 3);
    ASSERT_TRUE(GameObject::Find("SettingsPanel"));
    EXPECT_FALSE(GameObject::Find("Buttons"));
    EXPECT_FALSE(GameObject::Find("Heading"));
    EXPECT_FALSE(GameObject::Find("Logo"));
    EXPECT_EQ(Selected(), GameObject::Find("LanguageButton"));
    Play(c.close, 12);
    EXPECT_FALSE(GameObject::Find("SettingsPanel"));
    EXPECT_TRUE(GameObject::Find("Buttons"));
    EXPECT_TRUE(GameObject::Find("Heading"));
    EXPECT_EQ(Selected(), GameObject::Find("SettingsButton"));
  }
}

}  // namespace

namespace {

TEST_F(MenuSceneTest, GamepadHintsFollowTheInputModeAndReselect) {
  RunFrames(1);
  // The layer is hidden at this point and Find would not see it, so it is taken from the menu's
  // own field.
  engine::Ref<GameObject> layer = engine::FindObjectOfType<MainMenu>()->gamepadLayer;
  GlobalGameState::gInputMode = InputMode::GAMEPAD;
  // Moving the selection to the last place a player would start from makes the reselection
  // visible: the switch to the pad has to bring it back to the first button.
  engine::EventSystem::current()->SetSelectedGameObject(GameObject::Find("QuitButton"));
  RunFrames(1);
  EXPECT_TRUE(layer->activeSelf());
  EXPECT_EQ(Selected(), GameObject::Find("SingleplayerButton"));
  GlobalGameState::gInputMode = InputMode::KEYBOARD;
  RunFrames(1);
  EXPECT_FALSE(layer->activeSelf());
}

// The hint row: the pad's A circle with the letter drawn over it and the localized caption.
TEST_F(MenuSceneTest, GamepadHintShowsTheButtonCircleItsLetterAndTheCaption) {
  GlobalGameState::gInputMode = InputMode::GAMEPAD;
  RunFrames(2);
  GameObject* hint = GameObject::Find("SelectHint");
  ASSERT_TRUE(hint);
  auto part = [hint](const char* name) { return hint->transform()->Find(name)->gameObject(); };
  EXPECT_EQ(part("Button")->GetComponent<engine::Image>()->sprite,
            engine::Resources::Load<engine::Sprite>("Sprites/pad_button_a"));
  EXPECT_EQ(part("Letter")->GetComponent<engine::Text>()->text, "A");
  EXPECT_EQ(part("Caption")->GetComponent<engine::Text>()->text, "Select");
}

// French sets a no-break space before the colon; English and Spanish keep ": ".
TEST_F(MenuSceneTest, SettingsCaptionsFollowEachLanguagesTypography) {
  RunFrames(1);
  Play("1 key-down DownArrow\n2 key-up DownArrow\n3 key-down DownArrow\n4 key-up DownArrow\n"
       "5 key-down DownArrow\n6 key-up DownArrow\n7 key-down Return\n8 key-up Return",
       10);
  auto* panel = GameObject::Find("SettingsPanel")->GetComponent<SettingsPanel>();
  auto* label = GameObject::Find("VolumeButton")->GetComponentInChildren<engine::Text>();
  struct Case {
    const char* file;
    const char* volume;
  };
  for (const Case& c : {Case{"localizedText_en", "Volume: 75%"}, Case{"localizedText_es", "Volumen: 75%"},
                        Case{"localizedText_fr", "Volume\u00a0: 75%"}}) {
    // The table is loaded directly, without changing the language setting, so the panel has to be
    // told to build its captions again. The 75% is the untouched default volume.
    LocalizationManager::instance->LoadLocalizedText(c.file);
    panel->RefreshLabels();
    EXPECT_EQ(label->text, c.volume) << c.file;
  }
}

// Adds direct access to the open panel. The panel pointer is null until OpenPanel has succeeded,
// so tests call that before using it.
class SettingsPanelTest : public MenuSceneTest {
 protected:
  // Opens the panel with its first control (the language) selected.
  void OpenPanel() {
    // The menu selects its first button during its first frame. That frame has to pass before the
    // selection below, or it would be overwritten and Return would start a match.
    RunFrames(1);
    engine::EventSystem::current()->SetSelectedGameObject(GameObject::Find("SettingsButton"));
    Play("1 key-down Return\n2 key-up Return", 3);
    ASSERT_TRUE(GameObject::Find("SettingsPanel"));
    panel = GameObject::Find("SettingsPanel")->GetComponent<SettingsPanel>();
  }
  static std::string Label(const char* button) {
    return GameObject::Find(button)->GetComponentInChildren<engine::Text>()->text;
  }
  // Runs the button's handler at once, without input, selection or a frame, so the results can be
  // read on the next line.
  static void Click(const char* button) { GameObject::Find(button)->GetComponent<engine::Button>()->onClick.Invoke(); }
  SettingsPanel* panel = nullptr;
};

// The stored switch is inverted on the renderer (true gives no sync); the panel shows what the
// player gets and flips the stored value.
TEST_F(SettingsPanelTest, VerticalSyncShowsTheRealState) {
  OpenPanel();
  // A reference, not a copy: the checks in the loop read the value as it stands after each click.
  SettingsData& data = SettingsManager::Instance()->data;
  ASSERT_FALSE(data.vsync) << "a first start syncs";
  EXPECT_EQ(Label("VsyncButton"), "Vertical sync: On");
  EXPECT_EQ(engine::QualitySettings::vSyncCount(), 1);
  struct Step {
    bool stored;
    const char* label;
    int count;
  } steps[] = {{true, "Vertical sync: Off", 0}, {false, "Vertical sync: On", 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    Click("VsyncButton");
    EXPECT_EQ(data.vsync, s.stored);
    EXPECT_EQ(Label("VsyncButton"), s.label);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), s.count);
    EXPECT_NE(ReadFile(dataDir / "settings.json").find(s.stored ? "\"vsync\":true" : "\"vsync\":false"),
              std::string::npos);
  }
}

TEST_F(SettingsPanelTest, LanguageStepsThroughTheChoicesAndShowsAtOnce) {
  // Fixes the system language, so the System choice does not depend on the machine. The hint
  // belongs to SDL rather than to the scene, so it is reset at the end.
  SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "de_DE");
  OpenPanel();
  struct Step {
    int lang;
    const char* language;
    const char* back;
    const char* settingsButton;  // hidden behind the panel, shown in the new language on return
  } steps[] = {
      {0, "Language: English", "Back", "Settings"},
      {1, "Langue\u00a0: Français", "Retour", "Paramètres"},
      {2, "Idioma: Español", "Volver", "Ajustes"},
      {-1, "Language: System", "Back", "Settings"},  // the system's German gives English
  };
  EXPECT_EQ(Label("LanguageButton"), "Language: System");
  // The setting starts at -1, so four presses go once round the choices: -1, 0, 1, 2 and back to
  // -1.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.lang);
    Play("1 key-down Return\n2 key-up Return", 3);
    EXPECT_EQ(SettingsManager::Instance()->data.lang, s.lang);
    // The comma closes the number, so a search for 1 would not accept 10.
    EXPECT_NE(ReadFile(dataDir / "settings.json").find("\"lang\":" + std::to_string(s.lang) + ","), std::string::npos);
    EXPECT_EQ(Label("LanguageButton"), s.language);
    EXPECT_EQ(Label("BackButton"), s.back);
    EXPECT_EQ(Selected(), GameObject::Find("LanguageButton"));
    // Label finds active objects only, so the panel is closed to bring the menu's button back.
    // Opening it again selects the language button, which the next Return needs.
    panel->Close();
    EXPECT_EQ(Label("SettingsButton"), s.settingsButton);
    panel->Open();
  }
  SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES);
}

TEST_F(SettingsPanelTest, AChangeThatCannotBeSavedSaysSoInThePanel) {
  OpenPanel();
  // A folder where the file should be makes every save fail.
  std::filesystem::create_directories(dataDir / "settings.json" / "blocker");
  // Captures from here on, so the count of one below stands for a single failed save from a single
  // click.
  engine::LogCapture log;
  EXPECT_EQ(Label("SaveNote"), "");
  Click("VolumeButton");
  EXPECT_EQ(Label("SaveNote"), "The settings could not be saved");
  EXPECT_EQ(log.CountContaining("Cannot write settings file"), 1);
  EXPECT_EQ(Label("VolumeButton"), "Volume: 100%") << "the change still applies";
  // With the folder gone the next save succeeds, and that has to clear the note left by the failed
  // one.
  std::filesystem::remove_all(dataDir / "settings.json");
  Click("VolumeButton");
  EXPECT_EQ(Label("SaveNote"), "");
}

// F11 and Alt with Return switch full screen from anywhere, stored like the panel's toggle;
// Alt with Return does not click the selected button.
TEST_F(SettingsPanelTest, FullScreenKeysToggleAndStore) {
  RunFrames(1);
  GameObject* first = Selected();
  // A start button has to be selected, or a Return leaking through Alt would have nothing to click
  // and the checks for no match would prove nothing.
  ASSERT_EQ(first, GameObject::Find("SingleplayerButton"));
  // Full screen is on at first, so the three toggles give off, on and off, and the F11 pressed
  // with the panel open turns it on again.
  struct Case {
    const char* script;
    bool fullscreen;
  } cases[] = {
      {"1 key-down F11\n2 key-up F11", false},
      {"1 key-down LeftAlt\n2 key-down Return\n3 key-up Return\n4 key-up LeftAlt", true},
      {"1 key-down RightAlt\n2 key-down Return\n3 key-up Return\n4 key-up RightAlt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The longest script ends at frame 4; the two frames after it give a wrongly started match
    // time to load and be noticed.
    Play(c.script, 6);
    EXPECT_EQ(SettingsManager::Instance()->data.fullscreen, c.fullscreen);
    EXPECT_NE(ReadFile(dataDir / "settings.json").find(c.fullscreen ? "\"fullscreen\":true" : "\"fullscreen\":false"),
              std::string::npos);
    EXPECT_EQ(GlobalGameState::gGameMode, GameMode::NONE) << "no match was started";
    EXPECT_FALSE(GameObject::Find("Match"));
  }
  OpenPanel();
  Play("1 key-down F11\n2 key-up F11", 3);
  EXPECT_EQ(Label("FullscreenButton"), "Full screen: On") << "the open panel follows";
}

TEST_F(MenuSceneTest, StayEventSystemWaitsForPadButtonZeroToBeReleased) {
  RunFrames(1);
  auto* menu = engine::FindObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  menu->eventSystem->SetActive(false);  // back from a match with the button still held
  // Started before the scripted pad exists: the button goes down only in the next frame, and the
  // wait has to last through that.
  menu->StartCoroutine(menu->StayEventSystem());
  // The button is held from frame 1 and released in frame 5, but only four frames run here, so the
  // event system must still be off. The single frame after this brings the release, which turns it
  // on and selects the first button.
  Play("1 pad-connect 1 Pad\n1 pad-down 1 0\n5 pad-up 1 0", 4);
  EXPECT_FALSE(menu->eventSystem->activeSelf());
  RunFrames(1);
  EXPECT_TRUE(menu->eventSystem->activeSelf());
  EXPECT_EQ(Selected(), menu->playFirstBtn.get());
}

}  // namespace
