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

constexpr float kButtonGap = 86;
const engine::Color kSubtitle{0.75f, 0.82f, 1, 0.9f};

void BuildCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform()->SetLocalPosition({0, 0, -10});
  go->AddComponent<engine::Camera>()->backgroundColor = {0.03f, 0.03f, 0.08f, 1};
}

void BuildServices() {
  GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
  GameObject::Create("SManager")->AddComponent<SManager>();
  BuildAudioManager();
}

void BuildTitle(GameObject* canvas) {
  MakeImage("Logo", canvas, "Sprites/logo", {0, 222}, {440, 220})->preserveAspect = true;
  MakeLabel("Title", canvas, "menu_title", {0, 88}, {800, 80}, 62, engine::Color::white(), true);
  MakeLabel("Subtitle", canvas, "menu_subtitle", {0, 40}, {800, 36}, 22, kSubtitle);
}

void BuildGamepadLayer(GameObject* canvas, MainMenu* menu) {
  GameObject* layer = MakeElement("GamepadLayer", canvas, {470, -318}, {300, 56})->gameObject();
  MakeImage("IconA", layer, "Sprites/pad_button_a", {-118, 0}, {44, 44});
  // assign(): GCC 12 at -O3 falsely reports an overlapping copy for `= "A"` after inlining.
  MakeLabel("LetterA", layer, "", {-118, 0}, {44, 44}, 22, engine::Color::white(), true)->text.assign(1, 'A');
  MakeLabel("Hint", layer, "gamepad_select", {30, 0}, {240, 44}, 22);
  layer->SetActive(false);
  menu->gamepadLayer = layer;
}

// The settings panel replaces the menu's buttons while it is open.
void BuildSettingsPanel(GameObject* canvas, GameObject* buttons, Ref<GameObject> settingsButton) {
  engine::Image* panelImage = MakeImage("SettingsPanel", canvas, "Sprites/panel", {0, -150}, {600, 400});
  GameObject* panel = panelImage->gameObject();
  auto* settings = panel->AddComponent<SettingsPanel>();
  Ref<SettingsPanel> panelRef = settings;
  MakeLabel("Title", panel, "settings_title", {0, 140}, {500, 50}, 34, engine::Color::white(), true);
  auto* volume = MakeButton("VolumeButton", panel, "", {0, 62}, [panelRef] { if (panelRef) panelRef->StepVolume(); });
  auto* full = MakeButton("FullscreenButton", panel, "", {0, -22}, [panelRef] { if (panelRef) panelRef->ToggleFullscreen(); });
  auto* vsync = MakeButton("VsyncButton", panel, "", {0, -106}, [panelRef] { if (panelRef) panelRef->ToggleVsync(); });
  settings->volumeLabel = volume->gameObject()->GetComponentInChildren<engine::Text>(true);
  settings->fullscreenLabel = full->gameObject()->GetComponentInChildren<engine::Text>(true);
  settings->vsyncLabel = vsync->gameObject()->GetComponentInChildren<engine::Text>(true);
  Ref<GameObject> panelObject = panel, buttonsRef = buttons;
  MakeButton("BackButton", panel, "settings_back", {0, -190}, [panelObject, buttonsRef, settingsButton] {
    panelObject->SetActive(false);
    buttonsRef->SetActive(true);
    ReselectControl(settingsButton.get());
  });
  Ref<GameObject> volumeRef = volume->gameObject();
  engine::Button* open = settingsButton->GetComponent<engine::Button>();
  open->onClick.AddListener([panelObject, buttonsRef, volumeRef] {
    buttonsRef->SetActive(false);
    panelObject->SetActive(true);
    ReselectControl(volumeRef.get());
  });
  panel->SetActive(false);
}

void BuildMenuControls(GameObject* canvas, MainMenu* menu) {
  GameObject* buttons = MakeElement("Buttons", canvas, {0, -150}, {400, 360})->gameObject();
  Ref<MainMenu> m = menu;
  auto* single = MakeButton("SingleplayerButton", buttons, "menu_singleplayer", {0, 1.5f * kButtonGap},
                            [m] { if (m) m->GoToSingleplayer(); });
  MakeButton("MultiplayerButton", buttons, "menu_multiplayer", {0, 0.5f * kButtonGap}, [m] { if (m) m->GoToMultiplayer(); });
  auto* settings = MakeButton("SettingsButton", buttons, "menu_settings", {0, -0.5f * kButtonGap}, [] {});
  MakeButton("QuitButton", buttons, "menu_exit", {0, -1.5f * kButtonGap}, [m] { if (m) m->GoToExit(); });
  menu->playFirstBtn = single->gameObject();
  BuildSettingsPanel(canvas, buttons, settings->gameObject());
}

}  // namespace

void BuildMenuScene() {
  BuildCamera();
  BuildServices();
  BuildBackgroundMusic();
  engine::Canvas* canvas = MakeCanvas("Canvas");
  MakeImage("Background", canvas->gameObject(), "Sprites/background_1", {}, {})->rectTransform()->Stretch();
  GameObject* menuObject = GameObject::Create("MainMenu");
  menuObject->SetActive(false);  // starts once its fields are in place
  auto* menu = menuObject->AddComponent<MainMenu>();
  menu->audioMixer = GameAudioMixer();
  BuildTitle(canvas->gameObject());
  BuildMenuControls(canvas->gameObject(), menu);
  BuildGamepadLayer(canvas->gameObject(), menu);
  GameObject* events = GameObject::Create("EventSystem");
  events->AddComponent<engine::EventSystem>();
  events->SetActive(false);  // the menu switches navigation on
  menu->eventSystem = events;
  menuObject->SetActive(true);
}
