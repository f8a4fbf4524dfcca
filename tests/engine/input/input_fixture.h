/*
 * Gives the input tests a clean static input state and short ways to build events. Events take
 * effect between BeginFrame and EndFrame, which Frame calls in that order around them.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/input/input_script.h"

// A fresh input state; frames are driven by hand: Frame(events...) is one frame of 20 ms.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Input::Reset(); engine::InputScript::Clear(); }
  // The state is static, so it is also cleared afterwards, lest held keys or a script reach the
  // next test.
  void TearDown() override { engine::Input::Reset(); engine::InputScript::Clear(); }

  // The fold applies events from left to right, so a press and release can share a frame. With no
  // events it just lets 20 ms pass.
  template <class... Events>
  static void Frame(const Events&... events) {
    engine::Input::BeginFrame();
    (engine::Input::Apply(events), ...);
    engine::Input::EndFrame(0.02f);
  }
  static engine::InputEvent Key(engine::KeyCode k, bool down) {
    engine::InputEvent e;
    e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
    e.key = k;
    return e;
  }
  // `index` is the button or axis number, depending on the type.
  static engine::InputEvent Pad(engine::InputEvent::Type type, int id, int index = 0, float value = 0,
                                std::string name = "") {
    engine::InputEvent e;
    e.type = type;
    e.id = id;
    e.index = index;
    e.value = value;
    e.name = std::move(name);
    return e;
  }
  static engine::InputEvent Touch(engine::InputEvent::Type type, int id, float x, float y) {
    engine::InputEvent e;
    e.type = type;
    e.id = id;
    e.position = {x, y};
    return e;
  }
};
