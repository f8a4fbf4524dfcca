/*
 * Builds the shared scene for interface tests: an empty world, a reset clock, a fixed screen and
 * one canvas, all renewed for each test. Helpers place elements and buttons on that canvas, and
 * others build single input frames to feed to an event system. A derived fixture that overrides
 * SetUp must call this one first and apply its own screen size afterwards.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

// A 1280x720 screen, a canvas at that reference resolution, and helpers to put controls on it.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Clear();
    engine::Time::Reset();
    engine::Screen::SetResolution(1280, 720, false);
    canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    // World and screen outlive a test, so objects and any changed resolution are undone here.
    engine::World::Clear();
    engine::Screen::SetResolution(1280, 720, false);
  }

  // An element of `size` whose centre sits at `center` (canvas units from the bottom left).
  static engine::RectTransform* Element(const std::string& name, engine::GameObject* parent, engine::Vector2 center,
                                        engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = engine::RectTransform::Of(go);
    // Anchoring at the parent's bottom left makes `center` relative to the parent, not to the
    // canvas. The pivot keeps its default, which has to be the middle for `center` to hold.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    return rt;
  }
  // A button with a graphic; its clicks count into `clicks` when given.
  engine::Button* MakeButton(const std::string& name, engine::Vector2 center, int* clicks = nullptr,
                             engine::GameObject* parent = nullptr) {
    auto* go = Element(name, parent ? parent : canvas->gameObject(), center, {200, 60})->gameObject();
    go->AddComponent<engine::Image>();
    auto* b = go->AddComponent<engine::Button>();
    // The listener keeps the pointer itself, so the counter must outlive the button's last click.
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  engine::EventSystem* MakeEventSystem() {
    return engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  }
  static engine::UIInputFrame Move(float x, float y) {
    engine::UIInputFrame f;
    f.move = {x, y};
    return f;
  }
  static engine::UIInputFrame Submit() {
    engine::UIInputFrame f;
    f.submit = true;
    return f;
  }
  static engine::UIInputFrame Pointer(int id, engine::Vector2 at, bool held) {
    engine::UIInputFrame f;
    f.pointers.push_back({id, at, held});
    return f;
  }

  engine::Canvas* canvas = nullptr;
};
