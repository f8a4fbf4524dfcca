#pragma once
#include <functional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "engine/ui/text_layout.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// Small helpers that build the interface of the scenes in code. Positions and sizes are in
// canvas units (1280 x 720 reference), measured from the centre of the parent.

// A screen canvas with its own root object.
engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0);
// An element centred at `center` with a fixed `size`.
engine::RectTransform* MakeElement(const std::string& name, engine::GameObject* parent, engine::Vector2 center,
                                   engine::Vector2 size);
// An element filling its parent.
engine::RectTransform* MakeFill(const std::string& name, engine::GameObject* parent);
// A picture from a sprite resource ("Sprites/panel").
engine::Image* MakeImage(const std::string& name, engine::GameObject* parent, const std::string& sprite,
                         engine::Vector2 center, engine::Vector2 size);
// A text shown through the localization table (key), centred in its rectangle.
engine::Text* MakeLabel(const std::string& name, engine::GameObject* parent, const std::string& key,
                        engine::Vector2 center, engine::Vector2 size, int fontSize,
                        engine::Color color = engine::Color::white(), bool bold = false);
// A game-pad hint in one row: the button's circle (`sprite`) with its `letter` drawn over it by
// the font, then the localized caption of `key` beside it, left-aligned.
engine::RectTransform* MakePadHint(const std::string& name, engine::GameObject* parent, const std::string& sprite,
                                   const std::string& letter, const std::string& key, engine::Vector2 center,
                                   float width);
// A pill button with a localized caption, calling `onClick`; `wide` for longer captions.
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, const std::string& key,
                           engine::Vector2 center, std::function<void()> onClick, bool wide = false);
