#include "game/scenes/in_game_scene.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The field in world units. The camera sees 10.8 units of height, the size of a background
// at 100 pixels per unit; the walls' inner edges are at ±kFieldHalfHeight, the paddles at
// ±kPaddleX and the goals' trigger areas behind them.
constexpr float kCameraSize = 5.4f;
constexpr float kFieldHalfHeight = 4.9f;
constexpr float kFieldWidth = 19.2f;
constexpr float kWallThickness = 0.3f;
constexpr float kPaddleX = 8.2f;
constexpr float kGoalX = 9.4f;

// Drawing order of the field, back to front.
enum Order { kBackgroundOrder = -10, kWallOrder = 0, kPaddleOrder = 1, kBallOrder = 2 };

GameObject* Place(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  go->transform()->SetLocalPosition(position);
  return go;
}

engine::SpriteRenderer* Draw(GameObject* go, const char* spritePath, int order) {
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sprite = engine::Resources::Load<engine::Sprite>(spritePath);
  r->sortingOrder = order;
  return r;
}

void BuildCamera() {
  GameObject* go = Place("Main Camera", {0, 0, -10});
  go->tag = "MainCamera";
  auto* cam = go->AddComponent<engine::Camera>();
  cam->orthographicSize = kCameraSize;
  cam->backgroundColor = {0.03f, 0.03f, 0.08f, 1};
}

void BuildBackgrounds() {
  GameObject* group = Place("Backgrounds", {0, 0, 5});
  for (const char* path : {"Sprites/background_0", "Sprites/background_1"}) {
    GameObject* bg = Place(path + std::string("Sprites/").size(), {}, group);
    Draw(bg, path, kBackgroundOrder);
    bg->SetActive(false);  // the match shows one of them
  }
}

void BuildWalls(GameObject* field) {
  for (float side : {1.0f, -1.0f}) {
    GameObject* wall = Place(side > 0 ? "Wall Top" : "Wall Bottom", {0, side * (kFieldHalfHeight + kWallThickness / 2), 0},
                             field);
    auto* r = Draw(wall, "Sprites/wall", kWallOrder);
    if (r->sprite) wall->transform()->SetLocalScale({kFieldWidth / r->sprite->bounds().size().x, 1, 1});
  }
}

void BuildPaddles(GameObject* field) {
  Draw(Place("Paddle Player 1", {-kPaddleX, 0, 0}, field), "Sprites/paddle_p1", kPaddleOrder);
  Draw(Place("Paddle Player 2", {kPaddleX, 0, 0}, field), "Sprites/paddle_p2", kPaddleOrder);
}

void BuildBall(GameObject* field) {
  GameObject* ball = Place("Ball", {}, field);
  ball->tag = "Ball";
  Draw(ball, "Sprites/ball", kBallOrder);
}

void BuildGoals(GameObject* field) {
  Place("Goal Player 1", {-kGoalX, 0, 0}, field);
  Place("Goal Player 2", {kGoalX, 0, 0}, field);
}

}  // namespace

void BuildInGameScene() {
  BuildCamera();
  BuildBackgrounds();
  GameObject* field = Place("Field", {});
  BuildWalls(field);
  BuildGoals(field);
  BuildPaddles(field);
  BuildBall(field);
  Place("InGameManager", {});
}
