/*
 * Builds the match's whole interface in code and returns handles to the parts the match manager
 * drives. Small helpers make a placed element, a picture, a label or a button, and the larger
 * builders nest them into the score rows, the pause menu and the end screens. Clicks leave through
 * the InGameActions callbacks, except in the pause menu, whose buttons call its own methods.
 * Labels with a key are filled by LocalizedText, while those without one are left for other code
 * to write.
 */
#include "game/scenes/in_game_canvases.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/languages/localized_text.h"
#include "game/menu/pause_menu.h"
#include "game/scenes/ui_builder.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// One palette with the generated art: warm gold for highlights, pale blue text, night glass.
constexpr Color kTextColor{0.86f, 0.92f, 1.0f, 1};
constexpr Color kTitleColor{1.0f, 0.83f, 0.42f, 1};
constexpr Color kDarkText{0.08f, 0.08f, 0.16f, 1};
// Alpha 0.6 leaves about 40 percent of what lies behind showing through.
constexpr Color kDim{0.01f, 0.01f, 0.05f, 0.6f};
// The menu button of current pads shows three bars.
constexpr const char* kStartGlyph = "\u2261";

// Both anchors share one point, so `size` is the element's actual size and `position` is its
// offset from that point of the parent: anchor {0.5, 1} with y -33 lies 33 units below the middle
// of the top edge.
GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  RectTransform* rt = RectTransform::Of(go);
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return go;
}

// A null path leaves the image without a sprite, for a plain area of colour such as the veil.
engine::Image* Picture(GameObject* go, const char* spritePath, Color color = Color::white()) {
  auto* image = go->AddComponent<engine::Image>();
  if (spritePath) image->sprite = engine::Resources::Load<engine::Sprite>(spritePath);
  image->color = color;
  return image;
}

// A text that shows the localized text of `key` once its object starts; code writes a text
// without a key.
engine::Text* Label(GameObject* go, const char* key, int fontSize, Color color, bool bold = false) {
  auto* text = go->AddComponent<engine::Text>();
  // The key only has to be set before the object starts, when LocalizedText first looks it up.
  if (key) go->AddComponent<LocalizedText>()->key = key;
  text->fontSize = fontSize;
  text->color = color;
  text->alignment = engine::TextAnchor::MiddleCenter;
  // Lets pointer hits pass through the caption to the button under it.
  text->raycastTarget = false;
  if (bold) text->font = engine::Font::Load("Fonts/DejaVuSans-Bold");
  return text;
}

GameObject* MakeButton(const std::string& name, GameObject* parent, Vector2 position, const char* key,
                       std::function<void()> onClick) {
  GameObject* go = Element(name, parent, {0.5f, 0.5f}, position, {320, 84});
  Picture(go, "Sprites/button");
  auto* button = go->AddComponent<engine::Button>();
  button->colors.normalColor = {0.85f, 0.88f, 0.95f, 1};
  button->colors.highlightedColor = {1.0f, 0.9f, 0.6f, 1};
  button->colors.selectedColor = {1.0f, 0.83f, 0.42f, 1};
  button->onClick.AddListener(std::move(onClick));
  GameObject* caption = Element("Text", go, {0.5f, 0.5f}, {}, {300, 70});
  Label(caption, key, 30, kDarkText, true);
  return go;
}

// A side's name and its three markers in one row above the wall; points fill from the name
// towards the centre.
void BuildScoreRow(GameObject* hud, bool left, const char* nameKey, std::vector<engine::Ref<GameObject>>& markers) {
  // Offsets are written for the left side and negated for the right, where the anchor is the other
  // top corner. Markers stand at 214, 262 and 310 from the edge; being 40 wide at steps of 48,
  // they leave gaps of 8.
  float side = left ? 1.0f : -1.0f;
  Vector2 anchor{left ? 0.0f : 1.0f, 1.0f};
  engine::Text* name = Label(Element(left ? "Player 1 Name" : "Player 2 Name", hud, anchor, {side * 100, -33}, {160, 36}),
                             nameKey, 24, kTextColor);
  // Each name is aligned towards its markers, so a short name still ends beside the first one.
  name->alignment = left ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft;
  for (int i = 0; i < 3; ++i) {
    GameObject* marker = Element("Point " + std::to_string(i + 1), hud, anchor, {side * (214 + 48.0f * i), -33}, {40, 40});
    Picture(marker, "Sprites/marker_empty")->raycastTarget = false;
    // Pushed from the name inwards, so index 0 is the marker nearest the name.
    markers.push_back(marker);
  }
}

GameObject* BuildGamepadLayer(GameObject* hud) {
  GameObject* layer = Element("Gamepad Hints", hud, {0.5f, 0.0f}, {0, 44}, {260, 56});
  MakeImage("Pad", layer, "Sprites/icon_gamepad", {-104, 0}, {52, 52});
  MakePadHint("Start", layer, "Sprites/pad_button_start", kStartGlyph, "gamepad_pause", {30, 0}, 200);
  layer->SetActive(false);
  return layer;
}

GameObject* Stretched(const std::string& name, GameObject* parent) {
  GameObject* go = Element(name, parent, {0.5f, 0.5f}, {}, {});
  RectTransform::Of(go)->Stretch();
  return go;
}

// A dark veil over the field behind a panel.
void Dim(GameObject* parent) { Picture(Stretched("Dim", parent), nullptr, kDim); }

GameObject* Panel(GameObject* parent, Vector2 size, const char* titleKey) {
  GameObject* panel = Element("Panel", parent, {0.5f, 0.5f}, {}, size);
  Picture(panel, "Sprites/panel")->raycastTarget = false;
  Label(Element("Title", panel, {0.5f, 1.0f}, {0, -84}, {size.x - 80, 80}), titleKey, 60, kTitleColor, true);
  return panel;
}

// The menu's object stays inactive until it opens; its direct children are its controls. The
// countdown text sits beside it, since the controls are hidden while it counts.
PauseMenu* BuildPauseMenu() {
  GameObject* root = MakeCanvas("Pause Canvas", 5)->gameObject();
  GameObject* menuObject = Stretched("PauseMenu", root);
  // Inactive before the component is added, so the menu does not start until Open activates it.
  menuObject->SetActive(false);
  auto* menu = menuObject->AddComponent<PauseMenu>();
  // The buttons hold a Ref rather than a raw pointer, so a click after the menu is gone does
  // nothing.
  engine::Ref<PauseMenu> handle = menu;
  auto call = [handle](void (PauseMenu::*action)()) {
    return [handle, action] {
      if (handle) (handle.get()->*action)();
    };
  };
  Dim(menuObject);
  GameObject* panel = Panel(menuObject, {640, 400}, "pause_title");
  menu->resumeFirstBtn = MakeButton("Resume", panel, {0, 10}, "pause_resume", call(&PauseMenu::Resume));
  MakeButton("Exit", panel, {0, -94}, "pause_exit", call(&PauseMenu::Exit));
  GameObject* hints = Element("Gamepad Hints", panel, {0.5f, 0.0f}, {0, -40}, {560, 52});
  MakeImage("Pad", hints, "Sprites/icon_gamepad", {-230, 0}, {52, 52});
  MakePadHint("Select", hints, "Sprites/pad_button_a", "A", "gamepad_select", {-70, 0}, 220);
  MakePadHint("Back", hints, "Sprites/pad_button_b", "B", "gamepad_back", {170, 0}, 220);
  // Has its own active flag inside the panel: the menu's SetControlsActive reaches only direct
  // children, so showing the panel again does not turn the hints on.
  hints->SetActive(false);
  menu->gamepadLayer = hints;
  // Null key: PauseMenu writes the numbers itself, and a localized text would overwrite them when
  // it starts or the language changes.
  menu->cooldownCounter = Label(Element("Countdown", root, {0.5f, 0.5f}, {}, {600, 200}), nullptr, 140, kTitleColor, true);
  return menu;
}

// Raw pointers used only to carry the parts to BuildInGameCanvases, which stores them as Refs.
struct EndScreen {
  engine::Canvas* canvas;
  engine::Text* subLabel;
  GameObject* restart;
};

// Both screens are built from the same `actions`, so the callbacks are copied into the buttons,
// not moved out.
EndScreen BuildEndScreen(const std::string& name, const char* titleKey, const char* subKey, const InGameActions& actions) {
  engine::Canvas* canvas = MakeCanvas(name, 10);
  GameObject* root = canvas->gameObject();
  Dim(root);
  GameObject* panel = Panel(root, {640, 470}, titleKey);
  engine::Text* sub = Label(Element("Sub Label", panel, {0.5f, 1.0f}, {0, -152}, {560, 44}), subKey, 28, kTextColor);
  GameObject* restart = MakeButton("Restart", panel, {0, -30}, "game_restart", actions.restart);
  MakeButton("Exit", panel, {0, -134}, "game_menu", actions.exit);
  root->SetActive(false);
  return {canvas, sub, restart};
}

}  // namespace

InGameCanvases BuildInGameCanvases(const InGameActions& actions, bool singlePlayer) {
  InGameCanvases out;
  // Without an event system ReselectControl has no effect, so no control could be given the
  // selection when a menu opens.
  GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

  GameObject* hud = MakeCanvas("HUD", 0)->gameObject();
  BuildScoreRow(hud, true, "game_player1", out.player1Markers);
  BuildScoreRow(hud, false, singlePlayer ? "game_computer" : "game_player2", out.player2Markers);
  GameObject* pause = Element("Pause", hud, {0.5f, 1.0f}, {0, -33}, {52, 52});
  Picture(pause, "Sprites/icon_pause");
  auto* pauseButton = pause->AddComponent<engine::Button>();
  pauseButton->onClick.AddListener(actions.pause);
  // Pointer and touch only (keys and pads pause with their own buttons): no move of the
  // selection, from the pause menu's controls above all, leads to it.
  pauseButton->navigation.mode = engine::Navigation::Mode::None;
  out.pauseButton = pause;
  out.gamepadLayer = BuildGamepadLayer(hud);
  out.pauseMenu = BuildPauseMenu();

  // In two-player matches the manager writes the winner's line itself.
  EndScreen victory = BuildEndScreen("Victory", "game_victory", singlePlayer ? "game_victory_single" : nullptr, actions);
  out.victory = victory.canvas;
  out.victorySubLabel = victory.subLabel;
  out.victoryRestart = victory.restart;
  EndScreen gameOver = BuildEndScreen("Game Over", "game_over", "game_over_single", actions);
  out.gameOver = gameOver.canvas;
  out.gameOverRestart = gameOver.restart;
  return out;
}
