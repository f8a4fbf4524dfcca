/*
 * Makes the interface elements that the scenes are put together from. MakeElement creates an
 * object with a position and size under a parent, and the images, labels, hints and buttons are
 * layered on top of it. Pictures and labels ignore the pointer by default, and MakeButton turns
 * that back on for its own picture, so a button receives its clicks through the image and not
 * through its caption.
 */
#include "game/scenes/ui_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/languages/localized_text.h"

namespace {
const engine::Vector2 kButtonSize{360, 84};
const engine::Vector2 kWideButtonSize{580, 84};
const engine::Color kButtonText{0.09f, 0.08f, 0.2f, 1};
constexpr float kPadHintHeight = 44;
constexpr float kPadCaptionGap = 10;
constexpr int kPadLetterSize = 22;
constexpr int kPadCaptionSize = 22;
}  // namespace

engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
  auto* canvas = engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  return canvas;
}

engine::RectTransform* MakeElement(const std::string& name, engine::GameObject* parent, engine::Vector2 center,
                                   engine::Vector2 size) {
  auto* go = engine::GameObject::Create(name);
  // With false the child keeps its local transform instead of its place in the world, so the
  // position set below counts from the parent.
  go->transform()->SetParent(parent->transform(), false);
  auto* rt = engine::RectTransform::Of(go);
  rt->anchoredPosition = center;
  rt->sizeDelta = size;
  return rt;
}

engine::RectTransform* MakeFill(const std::string& name, engine::GameObject* parent) {
  auto* rt = MakeElement(name, parent, {}, {});
  rt->Stretch();
  return rt;
}

engine::Image* MakeImage(const std::string& name, engine::GameObject* parent, const std::string& sprite,
                         engine::Vector2 center, engine::Vector2 size) {
  auto* image = MakeElement(name, parent, center, size)->gameObject()->AddComponent<engine::Image>();
  image->sprite = engine::Resources::Load<engine::Sprite>(sprite);
  // Keeps decorative pictures from catching clicks meant for a control beneath them.
  image->raycastTarget = false;
  return image;
}

engine::Text* MakeLabel(const std::string& name, engine::GameObject* parent, const std::string& key,
                        engine::Vector2 center, engine::Vector2 size, int fontSize, engine::Color color, bool bold) {
  engine::GameObject* go = MakeElement(name, parent, center, size)->gameObject();
  auto* text = go->AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->color = color;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  if (bold) text->font = engine::Font::Load("Fonts/DejaVuSans-Bold");
  // The key is a localization key, not the text to show. With an empty key no LocalizedText is
  // added, and the caller sets the text itself, as MakePadHint does with its letter.
  if (!key.empty()) go->AddComponent<LocalizedText>()->key = key;
  return text;
}

// Lays out a round button picture at the left end of the row and a caption in the rest. For a
// width of 218 the circle's centre is at -(218 - 44) / 2 = -87, so it spans -109 to -65. The
// caption is 218 - 44 - 10 = 164 wide around 27, from -55 to 109, which leaves the gap of 10 and
// ends at the row's edge. The width must be over 54, or nothing is left for the caption.
engine::RectTransform* MakePadHint(const std::string& name, engine::GameObject* parent, const std::string& sprite,
                                   const std::string& letter, const std::string& key, engine::Vector2 center,
                                   float width) {
  engine::RectTransform* row = MakeElement(name, parent, center, {width, kPadHintHeight});
  engine::GameObject* go = row->gameObject();
  engine::Vector2 circle{-(width - kPadHintHeight) / 2, 0};
  MakeImage("Button", go, sprite, circle, {kPadHintHeight, kPadHintHeight});
  MakeLabel("Letter", go, "", circle, {kPadHintHeight, kPadHintHeight}, kPadLetterSize, engine::Color::white(), true)
      ->text = letter;
  float captionWidth = width - kPadHintHeight - kPadCaptionGap;
  engine::Text* caption = MakeLabel("Caption", go, key, {(width - captionWidth) / 2, 0},
                                    {captionWidth, kPadHintHeight}, kPadCaptionSize);
  // Labels are centred by default; left alignment makes the caption start right after the gap,
  // however short its translation is.
  caption->alignment = engine::TextAnchor::MiddleLeft;
  return row;
}

engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, const std::string& key,
                           engine::Vector2 center, std::function<void()> onClick, bool wide) {
  engine::Vector2 size = wide ? kWideButtonSize : kButtonSize;
  engine::Image* image = MakeImage(name, parent, wide ? "Sprites/button_wide" : "Sprites/button", center, size);
  // MakeImage switched this off; without it the button would get no pointer events.
  image->raycastTarget = true;
  auto* button = image->gameObject()->AddComponent<engine::Button>();
  button->colors.normalColor = {0.78f, 0.8f, 0.95f, 1};
  button->colors.highlightedColor = {0.92f, 0.94f, 1, 1};
  button->colors.selectedColor = {1, 0.82f, 0.45f, 1};
  button->colors.pressedColor = {0.95f, 0.65f, 0.3f, 1};
  button->onClick.AddListener(std::move(onClick));
  // The label covers the whole button, so the text is centred on it; as it is no raycast target,
  // it does not block the image behind it.
  MakeLabel("Label", image->gameObject(), key, {}, size, 30, kButtonText, true);
  return button;
}
