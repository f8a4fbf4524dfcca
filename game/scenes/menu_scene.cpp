/*
 * Assembles the menu screen from engine objects and wires its pieces together by pointer.
 * BuildMenuScene creates the camera, services and music first, then the canvas, and hangs the
 * heading, buttons, settings panel and pad hints below it. The MainMenu component is created
 * early, because the button callbacks and the pad layer need it, but its object stays inactive
 * until the end. BuildMenuControls calls BuildSettingsPanel itself, since the panel needs both the
 * button group and the settings button that opens it.
 */
#include "game/scenes/menu_scene.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/languages/localization_manager.h"
#include "game/menu/main_menu.h"
#include "game/menu/menu_controls.h"
#include "game/menu/settings_panel.h"
#include "game/scenes/app_wide_objects.h"
#include "game/scenes/ui_builder.h"
#include "game/services/game_audio_mixer.h"
#include "game/services/s_manager.h"

using engine::GameObject;
using engine::Ref;

namespace {

// Distance between the centres of neighbouring buttons, in canvas units. The five menu buttons sit
// at 160, 80, 0, -80 and -160 within their group; with the group centred at y -136, that is 24
// down to -296 on the canvas.
constexpr float kButtonGap = 80;
const engine::Color kSubtitle{0.75f, 0.82f, 1, 0.9f};
const engine::Color kSaveNote{1, 0.62f, 0.45f, 1};

void BuildCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform()->SetLocalPosition({0, 0, -10});
  go->AddComponent<engine::Camera>()->backgroundColor = {0.03f, 0.03f, 0.08f, 1};
}

// Runs before the canvas is built, so the localization manager object already exists when the
// labels with table keys are made.
void BuildServices() {
  GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
  GameObject::Create("SManager")->AddComponent<SManager>();
  BuildAudioManager();
}

// The heading with the logo, which the settings panel takes the place of.
GameObject* BuildTitle(GameObject* canvas) {
  GameObject* heading = MakeElement("Heading", canvas, {0, 108}, {800, 128})->gameObject();
  MakeImage("Logo", heading, "Sprites/logo", {0, 158}, {440, 220})->preserveAspect = true;
  MakeLabel("Title", heading, "menu_title", {0, 24}, {800, 80}, 62, engine::Color::white(), true);
  MakeLabel("Subtitle", heading, "menu_subtitle", {0, -24}, {800, 36}, 22, kSubtitle);
  return heading;
}

// The layer is 270 wide and centred at x 495, so it spans 360 to 630. The settings panel, 720 wide
// and centred at 0, ends at exactly 360, so widening either one or moving the layer left makes
// them overlap. Inside, the pad icon covers -135 to -91 and the hint -83 to 135, which uses the
// full width.
void BuildGamepadLayer(GameObject* canvas, MainMenu* menu) {
  // In the corner, clear of the settings panel's rim.
  GameObject* layer = MakeElement("GamepadLayer", canvas, {495, -318}, {270, 56})->gameObject();
  MakeImage("Pad", layer, "Sprites/icon_gamepad", {-113, 0}, {44, 44});
  MakePadHint("SelectHint", layer, "Sprites/pad_button_a", "A", "gamepad_select", {26, 0}, 218);
  layer->SetActive(false);
  menu->gamepadLayer = layer;
}

// The settings panel, over the screen while the menu's heading and buttons are hidden; its
// toggles are wide enough for the longest caption of every language.
void BuildSettingsPanel(GameObject* canvas, GameObject* buttons, GameObject* heading, GameObject* settingsButton) {
  engine::Image* panelImage = MakeImage("SettingsPanel", canvas, "Sprites/panel", {0, 0}, {720, 660});
  GameObject* panel = panelImage->gameObject();
  auto* settings = panel->AddComponent<SettingsPanel>();
  Ref<SettingsPanel> panelRef = settings;
  // Turns a SettingsPanel method into a click handler without arguments. The handler holds a Ref
  // and tests it at each click, so a click does nothing once the Ref is empty. It captures copies
  // of the Ref and the method pointer, not references to locals, because it outlives this
  // function.
  auto call = [panelRef](void (SettingsPanel::*action)()) {
    return [panelRef, action] {
      if (panelRef) (panelRef.get()->*action)();
    };
  };
  MakeLabel("Title", panel, "settings_title", {0, 262}, {640, 50}, 34, engine::Color::white(), true);
  // The four setting rows are 86 units apart (178, 92, 6, -80). They get no table key; their Text
  // components are handed to the panel below instead.
  auto* language = MakeButton("LanguageButton", panel, "", {0, 178}, call(&SettingsPanel::StepLanguage), true);
  auto* volume = MakeButton("VolumeButton", panel, "", {0, 92}, call(&SettingsPanel::StepVolume), true);
  auto* full = MakeButton("FullscreenButton", panel, "", {0, 6}, call(&SettingsPanel::ToggleFullscreen), true);
  auto* vsync = MakeButton("VsyncButton", panel, "", {0, -80}, call(&SettingsPanel::ToggleVsync), true);
  MakeButton("BackButton", panel, "settings_back", {0, -178}, call(&SettingsPanel::Close));
  settings->noteLabel = MakeLabel("SaveNote", panel, "", {0, -256}, {640, 40}, 24, kSaveNote);
  settings->languageLabel = language->gameObject()->GetComponentInChildren<engine::Text>(true);
  settings->volumeLabel = volume->gameObject()->GetComponentInChildren<engine::Text>(true);
  settings->fullscreenLabel = full->gameObject()->GetComponentInChildren<engine::Text>(true);
  settings->vsyncLabel = vsync->gameObject()->GetComponentInChildren<engine::Text>(true);
  settings->menuButtons = buttons;
  settings->menuHeading = heading;
  settings->openButton = settingsButton;
  settings->firstControl = language->gameObject();
  // The settings button was made with an empty handler because the panel did not exist yet; this
  // listener is what makes it open the panel.
  settingsButton->GetComponent<engine::Button>()->onClick.AddListener(call(&SettingsPanel::Open));
  panel->SetActive(false);
}

void BuildMenuControls(GameObject* canvas, GameObject* heading, MainMenu* menu) {
  GameObject* buttons = MakeElement("Buttons", canvas, {0, -136}, {400, 400})->gameObject();
  Ref<MainMenu> m = menu;
  auto* single = MakeButton("SingleplayerButton", buttons, "menu_singleplayer", {0, 2 * kButtonGap},
                            [m] { if (m) m->GoToSingleplayer(); });
  MakeButton("MultiplayerButton", buttons, "menu_multiplayer", {0, kButtonGap}, [m] { if (m) m->GoToMultiplayer(); });
  MakeButton("ShowcaseButton", buttons, "menu_showcase", {0, 0}, [m] { if (m) m->GoToShowcase(); });
  // Its handler is empty here; BuildSettingsPanel adds the real one once there is a panel to open.
  auto* settings = MakeButton("SettingsButton", buttons, "menu_settings", {0, -kButtonGap}, [] {});
  MakeButton("QuitButton", buttons, "menu_exit", {0, -2 * kButtonGap}, [m] { if (m) m->GoToExit(); });
  menu->playFirstBtn = single->gameObject();
  BuildSettingsPanel(canvas, buttons, heading, settings->gameObject());
}

}  // namespace

void BuildMenuScene() {
  BuildCamera();
  BuildServices();
  BuildBackgroundMusic();
  engine::Canvas* canvas = MakeCanvas("Canvas");
  // The empty position and size don't matter, as Stretch then fits the picture to the canvas.
  MakeImage("Background", canvas->gameObject(), "Sprites/background_1", {}, {})->rectTransform()->Stretch();
  GameObject* menuObject = GameObject::Create("MainMenu");
  menuObject->SetActive(false);  // starts once its fields are in place
  auto* menu = menuObject->AddComponent<MainMenu>();
  menu->audioMixer = GameAudioMixer();
  GameObject* heading = BuildTitle(canvas->gameObject());
  BuildMenuControls(canvas->gameObject(), heading, menu);
  BuildGamepadLayer(canvas->gameObject(), menu);
  GameObject* events = GameObject::Create("EventSystem");
  events->AddComponent<engine::EventSystem>();
  events->SetActive(false);  // the menu switches navigation on
  menu->eventSystem = events;
  // Must stay after every assignment to menu above, including those made inside the Build
  // functions that receive it.
  menuObject->SetActive(true);
}
