#include "game/scenes/in_game_scene.h"

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/gameplay/ball.h"
#include "game/gameplay/global_game_state.h"
#include "game/gameplay/goal.h"
#include "game/gameplay/in_game_manager.h"
#include "game/gameplay/paddle.h"
#include "game/gameplay/scale_background.h"
#include "game/languages/localization_manager.h"
#include "game/scenes/app_wide_objects.h"
#include "game/scenes/in_game_canvases.h"
#include "game/scenes/in_game_lights.h"
#include "game/services/audio_manager.h"
#include "game/services/daylight_lamps.h"
#include "game/services/game_audio_mixer.h"
#include "game/services/s_manager.h"
#include "lighting/manager/lighting_manager_2d.h"

using engine::GameObject;
using engine::PhysicsMaterial2D;
using engine::Rigidbody2D;
using engine::Vector2;
using engine::Vector3;

namespace {

// The field in world units. The camera sees 10.8 units of height, the size of a background
// at 100 pixels per unit; the walls' inner edges are at ±kFieldHalfHeight, the paddles at
// ±kPaddleX and the goals' trigger areas behind them.
constexpr float kCameraSize = 5.4f;
constexpr float kFieldHalfHeight = 4.4f;
constexpr float kFieldWidth = 19.2f;
constexpr float kWallThickness = 0.3f;
constexpr float kPaddleX = 8.2f;
constexpr float kGoalX = 9.4f;
constexpr float kGoalWidth = 1.0f;
constexpr Vector2 kPaddleSize{0.28f, 1.6f};
constexpr float kBallRadius = 0.16f;

// Tuned by simulated matches against a player who follows the ball with a human reaction
// delay: a rally is quick but readable (a crossing takes under two seconds), and a steep ball
// climbs faster than the computer paddle's fixed speed of 4, so an attentive player wins about
// half the matches and a slow one rarely does.
constexpr float kBallSpeed = 9.0f;
constexpr float kPlayerPaddleSpeed = 9.0f;
// The computer's paddle stops a little short of the walls: a well-aimed ball along a wall
// beats it.
constexpr float kComputerBoundY = 3.0f;
constexpr float kFollowWallGap = 0.02f;
// Much heavier than the ball, which then barely nudges a paddle it hits.
constexpr float kPaddleMass = 50.0f;
constexpr float kBallMass = 0.05f;
constexpr PhysicsMaterial2D kBouncy{0, 1};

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

engine::Camera* BuildCamera() {
  GameObject* go = Place("Main Camera", {0, 0, -10});
  go->tag = "MainCamera";
  auto* cam = go->AddComponent<engine::Camera>();
  cam->orthographicSize = kCameraSize;
  cam->backgroundColor = {0.03f, 0.03f, 0.08f, 1};
  return cam;
}

void BuildWalls(GameObject* field) {
  for (float side : {1.0f, -1.0f}) {
    GameObject* wall = Place(side > 0 ? "Wall Top" : "Wall Bottom", {0, side * (kFieldHalfHeight + kWallThickness / 2), 0},
                             field);
    auto* box = wall->AddComponent<engine::BoxCollider2D>();
    box->SetSize({kFieldWidth + 2 * kGoalWidth, kWallThickness});
    box->SetSharedMaterial(kBouncy);
    AddLightBlocker(wall);
    // The rail picture stretches along the wall; the collider keeps its own size.
    GameObject* rail = Place("Rail", {0, -side * kWallThickness / 2, 0}, wall);
    auto* r = Draw(rail, "Sprites/wall", kWallOrder);
    if (r->sprite) rail->transform()->SetLocalScale({kFieldWidth / r->sprite->bounds().size().x, 1, 1});
  }
}

Rigidbody2D* Body(GameObject* go, float mass, engine::RigidbodyConstraints2D constraints) {
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetConstraints(constraints);
  rb->SetMass(mass);
  rb->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
  return rb;
}

GameObject* BuildBall(GameObject* field) {
  GameObject* go = Place("Ball", {}, field);
  go->tag = "Ball";
  Draw(go, "Sprites/ball", kBallOrder);
  auto* ball = go->AddComponent<Ball>();
  ball->speed = kBallSpeed;
  ball->rb = Body(go, kBallMass, engine::RigidbodyConstraints2D::FreezeRotation);
  auto* circle = go->AddComponent<engine::CircleCollider2D>();
  circle->SetRadius(kBallRadius);
  circle->SetSharedMaterial(kBouncy);
  AddLightBlocker(go, true);
  return go;
}

GameObject* BuildPaddle(GameObject* field, bool isPlayer1, GameObject* ball) {
  GameObject* go = Place(isPlayer1 ? "Paddle Player 1" : "Paddle Player 2", {isPlayer1 ? -kPaddleX : kPaddleX, 0, 0},
                         field);
  Draw(go, isPlayer1 ? "Sprites/paddle_p1" : "Sprites/paddle_p2", kPaddleOrder);
  // Rounded ends, like the picture: a ball meeting an end glances off it instead of being
  // caught between a flat end and the wall.
  auto* capsule = go->AddComponent<engine::CapsuleCollider2D>();
  capsule->SetSize(kPaddleSize);
  capsule->SetSharedMaterial(kBouncy);
  AddLightBlocker(go, true);
  auto* paddle = go->AddComponent<Paddle>();
  paddle->isPlayer1 = isPlayer1;
  paddle->speed = kPlayerPaddleSpeed;  // the computer paddle sets its own at start
  paddle->boundY = kComputerBoundY;
  // Just short of the wall: a paddle placed against it would be pushed back by the physics and
  // put there again every frame, and each of those moves redraws the lights near it.
  paddle->followBoundY = kFieldHalfHeight - kPaddleSize.y / 2 - kFollowWallGap;
  // Paddles move only up and down; the walls stop them.
  paddle->rb = Body(go, kPaddleMass, engine::RigidbodyConstraints2D::FreezePositionX |
                                         engine::RigidbodyConstraints2D::FreezeRotation);
  paddle->ball = ball;
  return go;
}

void BuildGoal(GameObject* field, bool isPlayer1Goal) {
  GameObject* go = Place(isPlayer1Goal ? "Goal Player 1" : "Goal Player 2", {isPlayer1Goal ? -kGoalX : kGoalX, 0, 0}, field);
  auto* area = go->AddComponent<engine::BoxCollider2D>();
  area->SetSize({kGoalWidth, 2 * kFieldHalfHeight});
  area->SetIsTrigger(true);
  go->AddComponent<Goal>()->isPlayer1Goal = isPlayer1Goal;
}

engine::AudioMixerGroup* MasterGroup() { return GameAudioMixer()->FindGroup("Master"); }

engine::AudioSource* Sound(GameObject* parent, const char* name, const char* clipPath) {
  GameObject* go = Place(name, {}, parent);
  auto* source = go->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->clip = engine::AudioClip::Load(clipPath);
  source->outputAudioMixerGroup = MasterGroup();
  return source;
}

// The app-wide objects. The services object comes with every scene, so that loading one
// detects the input device afresh; the others are made here only when the match is the
// first scene of the run (started straight from the command line).
void BuildAppWideObjects() {
  GameObject::Create("SManager")->AddComponent<SManager>();
  if (!LocalizationManager::instance) GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
  if (!AudioManager::instance) BuildAudioManager();
  if (!GameObject::Find("BackgroundMusic")) BuildBackgroundMusic();
}

// The shown background fits the camera to the court, whatever the window's shape, and covers
// the camera's whole view.
std::vector<engine::Ref<GameObject>> Backgrounds(engine::Camera* cam) {
  std::vector<engine::Ref<GameObject>> out;
  GameObject* group = Place("Backgrounds", {0, 0, 5});
  for (const char* path : {"Sprites/background_0", "Sprites/background_1"}) {
    GameObject* bg = Place(path + std::string("Sprites/").size(), {}, group);
    Draw(bg, path, kBackgroundOrder);
    auto* fit = bg->AddComponent<ScaleBackground>();
    fit->backgroundImg = bg;
    fit->cam = cam;
    fit->keepInView = {kFieldWidth, 2 * kCameraSize};
    bg->SetActive(false);  // the match shows one of them
    out.push_back(bg);
  }
  return out;
}

void BuildManager(engine::Camera* cam, GameObject* ball, GameObject* paddle1, GameObject* paddle2) {
  GameObject* go = Place("InGameManager", {});
  // Added inactive so that every reference is in place before its first frame.
  go->SetActive(false);
  auto* manager = go->AddComponent<InGameManager>();
  engine::Ref<InGameManager> handle = manager;
  auto call = [handle](void (InGameManager::*action)()) {
    return [handle, action] {
      if (handle) (handle.get()->*action)();
    };
  };
  bool singlePlayer = GlobalGameState::gGameMode == GameMode::SINGLEPLAYER;
  InGameCanvases ui = BuildInGameCanvases({call(&InGameManager::Pause), call(&InGameManager::Restart),
                                           call(&InGameManager::Exit)},
                                          singlePlayer);
  manager->lightingManager2D = LightingManager2D::Get();
  manager->ball = ball;
  manager->player1Paddle = paddle1;
  manager->player2Paddle = paddle2;
  manager->player1ScoreUI = ui.player1Markers;
  manager->player2ScoreUI = ui.player2Markers;
  manager->scoreImg = engine::Resources::Load<engine::Sprite>("Sprites/marker_full");
  manager->backgrounds = Backgrounds(cam);
  manager->gamepadLayer = ui.gamepadLayer;
  manager->gameOver = ui.gameOver;
  manager->victory = ui.victory;
  manager->victorySubLabel = ui.victorySubLabel;
  manager->pauseMenu = ui.pauseMenu;
  manager->pauseButton = ui.pauseButton;
  manager->selectBtnGameOver = ui.gameOverRestart;
  manager->selectBtnVictory = ui.victoryRestart;
  manager->pointSound = Sound(go, "Point Sound", "Sounds/point");
  manager->victorySound = Sound(go, "Victory Sound", "Sounds/victory");
  manager->gameOverSound = Sound(go, "Game Over Sound", "Sounds/gameover");
  go->SetActive(true);
}

}  // namespace

void BuildInGameScene() {
  BuildAppWideObjects();
  engine::Camera* cam = BuildCamera();
  GameObject* field = Place("Field", {});
  BuildWalls(field);
  BuildGoal(field, true);
  BuildGoal(field, false);
  GameObject* ball = BuildBall(field);
  GameObject* paddle1 = BuildPaddle(field, true, ball);
  GameObject* paddle2 = BuildPaddle(field, false, ball);
  BuildManager(cam, ball, paddle1, paddle2);
  BuildInGameLights(field, ball, paddle1, paddle2);
  DimLampsForDaylight();
}
