#include "game/scenes/in_game_scene.h"

#include <string>

#include "engine/core/game_object.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The field in world units: a camera of orthographic size 3 sees 6 units of height; the walls'
// inner edges are at ±kFieldHalfHeight, the paddles at ±kPaddleX and the goals behind them.
constexpr float kFieldHalfHeight = 2.7f;
constexpr float kWallThickness = 1.0f;
constexpr float kPaddleX = 4.6f;
constexpr float kGoalX = 5.9f;

GameObject* Place(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  go->transform()->SetLocalPosition(position);
  return go;
}

void BuildField() {
  Place("Main Camera", {0, 0, -10})->tag = "MainCamera";
  GameObject* field = Place("Field", {});
  Place("Wall Top", {0, kFieldHalfHeight + kWallThickness / 2, 0}, field);
  Place("Wall Bottom", {0, -kFieldHalfHeight - kWallThickness / 2, 0}, field);
  Place("Goal Player 1", {-kGoalX, 0, 0}, field);
  Place("Goal Player 2", {kGoalX, 0, 0}, field);
  Place("Paddle Player 1", {-kPaddleX, 0, 0}, field);
  Place("Paddle Player 2", {kPaddleX, 0, 0}, field);
  Place("Ball", {}, field)->tag = "Ball";
}

}  // namespace

void BuildInGameScene() {
  BuildField();
  Place("InGameManager", {});
}
