/*
 * Moves a paddle from one source a frame, picked by game mode, side and input mode, and gives the
 * ball a new velocity when it hits. Keys and pad go through `movement` into the body's vertical
 * velocity, so the physics carries the paddle. The computer, touch and pointer write the transform
 * instead and leave `movement` alone. Start has to run before Reset, which returns to the position
 * recorded there.
 */
#include "game/gameplay/paddle.h"

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/gameplay/ball.h"
#include "game/gameplay/global_game_state.h"
#include "game/gameplay/paddle_motion.h"

using engine::Input;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {
float DrawPercent() { return engine::Random::Range(0.0f, 100.0f); }

// A pointer or a finger on a control (the pause button) is meant for the control: it does not
// lead a paddle.
bool OnControl(Vector2 screenPoint) { return engine::GraphicRaycaster::SelectableAt(screenPoint) != nullptr; }
}  // namespace

bool Paddle::IsComputer() const { return GlobalGameState::gGameMode == GameMode::SINGLEPLAYER && !isPlayer1; }

void Paddle::Start() {
  startPosition = transform()->position();
  if (IsComputer()) speed = kComputerSpeed;
}

void Paddle::Reset() {
  if (rb) rb->SetVelocity({0, 0});
  transform()->SetPosition(startPosition);
}

void Paddle::Update() {
  if (IsComputer())
    MoveAsComputer();
  else if (GlobalGameState::gGameMode == GameMode::SINGLEPLAYER)
    MoveAsSinglePlayer();
  else
    MoveAsTwoPlayers();
  // Runs after the transform moves too: with `movement` at 0 the body gets no vertical speed on
  // top of them.
  if (rb) rb->SetVelocity({rb->velocity().x, movement * speed});
  // Cleared because some branches never write it; otherwise a key held before a touch would go on
  // driving the paddle.
  movement = 0;
}

void Paddle::MoveAsComputer() {
  if (!ball) return;
  auto* body = ball->GetComponent<engine::Rigidbody2D>();
  if (!body || !ComputerReacts(DirectionX(body->velocity()))) return;
  Vector3 ballLocal = ball->transform()->localPosition();
  ballPos = {ballLocal.x, ballLocal.y};
  Vector3 p = transform()->localPosition();
  // Both heights are local, so they compare only while ball and paddle share a parent space. At
  // speed 4, a 0.02 s frame gives a step of 0.08.
  p.y = ComputerStep(p.y, ballPos.y, boundY, speed * Time::deltaTime);
  transform()->SetLocalPosition(p);
}

void Paddle::MoveAsSinglePlayer() {
  InputMode& mode = GlobalGameState::gInputMode;
  // A finger anywhere outranks pad, keys and pointer, even when it rests on a control and moves
  // nothing.
  if (Input::touchCount() > 0) {
    if (Vector2 touch = Input::GetTouch(0).position; !OnControl(touch)) FollowScreenPoint(touch);
  } else if (mode == InputMode::GAMEPAD) {
    movement = Input::GetAxisRaw("Vertical");
  } else if (float keys = Input::GetAxisRaw("Vertical0"); keys != 0) {
    movement = keys;
    // `mode` refers to the global setting, so from the next frame the pointer no longer leads the
    // paddle until something sets PC again.
    mode = InputMode::KEYBOARD;
  } else if (mode == InputMode::PC) {
    Vector3 pointer = Input::mousePosition();
    if (!OnControl({pointer.x, pointer.y})) FollowScreenPoint({pointer.x, pointer.y});
  }
}

void Paddle::MoveAsTwoPlayers() {
  if (int touches = Input::touchCount(); touches > 0) {
    int width = engine::Screen::width();
    for (int i = 0; i < touches; ++i) {
      Vector2 p = Input::GetTouch(i).position;
      if (TouchMovesPaddle(isPlayer1, p.x, width) && !OnControl(p)) FollowScreenPoint(p);
    }
    // One finger down silences both axes for this paddle, even if the finger belongs to the other
    // half.
    return;
  }
  bool pad = GlobalGameState::gInputMode == InputMode::GAMEPAD;
  const char* axis = pad ? (isPlayer1 ? "Vertical" : "VerticalP2") : (isPlayer1 ? "Vertical0" : "Vertical1");
  movement = Input::GetAxisRaw(axis);
}

void Paddle::FollowScreenPoint(Vector2 screenPoint) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  float target = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0}).y;
  Vector3 p = transform()->position();
  // With speed 10 and a 0.02 s frame, a paddle at 0 covers 0.2 of the way to a target at 2 and
  // lands on 0.4. The clamp comes last, so a target beyond the wall still stops at the bound.
  p.y = engine::Mathf::Clamp(FollowStep(p.y, target, Time::deltaTime, speed), -followBoundY, followBoundY);
  transform()->SetPosition(p);
}

void Paddle::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Ball") || collision.contacts.empty()) return;
  auto* ballBody = collision.rigidbody;
  auto* ballComponent = collision.gameObject->GetComponent<Ball>();
  if (!ballBody || !ballComponent) return;
  float contactY = collision.contacts[0].point.y;
  float paddleY = transform()->position().y;
  // DrawPercent is handed over uncalled, so the bounce rule decides how many numbers leave the
  // shared random sequence: a centre hit takes one, or two when the first is above 80.
  ballBody->SetVelocity(
      BounceVelocity(paddleY, contactY, ballComponent->speed, DirectionX(ballBody->velocity()), DrawPercent));
}
