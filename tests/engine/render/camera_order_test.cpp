// Camera order and callbacks, and renderer visibility; these need no GL context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace {

using namespace engine;

// One log shared by all the behaviours below, so its order shows how hooks of different objects
// interleave.
std::vector<std::string> events;

// Logs its camera hooks; can switch another camera on from any of them.
class Probe : public Behaviour {
 public:
  Camera* enableOnPostRender = nullptr;
  Camera* enableOnPreCull = nullptr;
  void OnPreCull() override {
    events.push_back(gameObject()->name + ":PreCull");
    // Enabling from inside the hook changes the set of cameras while a frame is being rendered.
    if (enableOnPreCull) enableOnPreCull->SetEnabled(true);
  }
  void OnPostRender() override {
    events.push_back(gameObject()->name + ":PostRender");
    if (enableOnPostRender) enableOnPostRender->SetEnabled(true);
  }
  void OnRenderObject() override { events.push_back(gameObject()->name + ":RenderObject"); }
  void OnBecameVisible() override { events.push_back(gameObject()->name + ":Visible"); }
  void OnBecameInvisible() override { events.push_back(gameObject()->name + ":Invisible"); }
};

class CameraOrder : public ::testing::Test {
 protected:
  void SetUp() override { events.clear(); }
  void TearDown() override { World::Clear(); }

  static Camera* MakeCamera(const char* name, float depth, bool withTarget, bool enabled = true) {
    auto* go = GameObject::Create(name);
    // Cameras look towards positive z, so from here they see sprites placed at z = 0.
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->depth = depth;
    if (withTarget) cam->targetTexture = std::make_shared<RenderTexture>(16, 16);
    go->AddComponent<Probe>();
    // This switches the camera alone; its Probe stays enabled and can still log hooks sent for
    // other cameras.
    cam->SetEnabled(enabled);
    return cam;
  }
  static std::vector<std::string> PreCulls() {
    std::vector<std::string> out;
    // Takes the camera name in front of the colon, so "A:PreCull" gives "A", and keeps the order
    // of the log.
    for (auto& e : events)
      if (e.ends_with(":PreCull")) out.push_back(e.substr(0, e.find(':')));
    return out;
  }
};

TEST_F(CameraOrder, TargetCamerasFirstThenScreenCamerasEachByDepth) {
  // Created out of order on purpose: neither creation order nor depth alone gives the expected
  // result. By depth alone ScreenLow at -1 would come before TargetHigh at 3.
  MakeCamera("ScreenHigh", 5, false);
  MakeCamera("TargetHigh", 3, true);
  MakeCamera("ScreenLow", -1, false);
  MakeCamera("TargetLow", -4, true);
  Graphics::RenderFrame();
  EXPECT_EQ(PreCulls(), (std::vector<std::string>{"TargetLow", "TargetHigh", "ScreenLow", "ScreenHigh"}));
}

TEST_F(CameraOrder, EachCameraRunsPreCullThenPostRenderThenRenderObjectForAll) {
  MakeCamera("A", 0, true);
  MakeCamera("B", 0, false);
  Graphics::RenderFrame();
  // OnRenderObject goes to both probes during each camera's turn, so two cameras and two probes
  // give four entries.
  const std::vector<std::string> want = {"A:PreCull", "A:PostRender", "A:RenderObject", "B:RenderObject",
                                         "B:PreCull", "B:PostRender", "A:RenderObject", "B:RenderObject"};
  EXPECT_EQ(events, want);
}

TEST_F(CameraOrder, CameraSwitchedOnDuringTheFrameRendersOnlyIfItsTurnHasNotPassed) {
  Camera* late = MakeCamera("LateScreen", 1, false, false);
  Camera* missed = MakeCamera("MissedTarget", 0, true, false);
  Camera* target = MakeCamera("Target", 0, true);
  Camera* screen = MakeCamera("Screen", 0, false);
  target->GetComponent<Probe>()->enableOnPostRender = late;  // screen cameras still to come: joins
  screen->GetComponent<Probe>()->enableOnPreCull = missed;   // target cameras are over: next frame
  Graphics::RenderFrame();
  EXPECT_EQ(PreCulls(), (std::vector<std::string>{"Target", "Screen", "LateScreen"}));
  events.clear();
  // Both late cameras are on by now, so this frame shows the settled order. MissedTarget follows
  // Target at the same depth although it was created earlier, because it was enabled later.
  Graphics::RenderFrame();
  // Equal depths keep enabling order.
  EXPECT_EQ(PreCulls(), (std::vector<std::string>{"Target", "MissedTarget", "Screen", "LateScreen"}));
}

TEST_F(CameraOrder, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  // With no camera at all the lookup gives null.
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = MakeCamera("A", 0, false);
  Camera* b = MakeCamera("B", 0, false);
  b->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), b);
  // Both cameras carry the tag now, and A wins because it was enabled first; switching it off
  // hands the role back to B.
  a->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), a);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::main(), b);
}

TEST_F(CameraOrder, RendererBecomesVisibleAndInvisibleWithEveryCamerasView) {
  Camera* cam = MakeCamera("Cam", 0, false);
  // This is half the view's height, so with aspect 1 the camera sees x and y from -5 to 5.
  cam->orthographicSize = 5;
  cam->SetAspect(1);
  auto* go = GameObject::Create("Ball");
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = Sprite::Create(std::make_shared<Texture2D>(100, 100), {0, 0, 100, 100});  // 1 × 1 unit
  go->AddComponent<Probe>();
  events.clear();
  // Returns the ball's visibility events since the last call and empties the whole log.
  // RenderObject is left out because it arrives for each camera whether or not the sprite is in
  // view.
  auto ballEvents = [] {
    std::vector<std::string> out;
    for (auto& e : events)
      if (e.starts_with("Ball:") && !e.ends_with("RenderObject")) out.push_back(e);
    events.clear();
    return out;
  };

  Graphics::RenderFrame();
  EXPECT_EQ(ballEvents(), std::vector<std::string>{"Ball:Visible"});
  EXPECT_TRUE(r->isVisible());
  go->transform()->SetPosition({5.4f, 0, 0});  // still overlapping the view's edge at x = 5
  Graphics::RenderFrame();
  EXPECT_TRUE(ballEvents().empty());
  // The sprite now spans x = 5.5 to 6.5, fully outside the view.
  go->transform()->SetPosition({6, 0, 0});
  Graphics::RenderFrame();
  EXPECT_EQ(ballEvents(), std::vector<std::string>{"Ball:Invisible"});
  // The sprite was already out of view, so no second Invisible event may follow.
  go->transform()->SetPosition({0, 0, -20});  // behind the camera
  Graphics::RenderFrame();
  EXPECT_TRUE(ballEvents().empty());
  EXPECT_FALSE(r->isVisible());
}

// Destroys its own object from one camera or visibility hook.
class Wrecker : public Behaviour {
 public:
  std::string hook;
  void OnPreCull() override { Act("PreCull"); }
  void OnPostRender() override { Act("PostRender"); }
  void OnBecameVisible() override { Act("Visible"); }

 private:
  void Act(const char* now) {
    events.push_back(gameObject()->name + ":" + now);
    // The destroyed object owns this component, so nothing after this call may touch a member. The
    // event is logged first for the same reason.
    if (hook == now) Object::DestroyImmediate(gameObject());
  }
};

TEST_F(CameraOrder, HookThatDestroysItsCameraOrRendererEndsOnlyThatObjectsTurn) {
  // The three hooks strike at different stages: before culling, after rendering, and when the
  // sprite is found visible.
  for (const char* hook : {"PreCull", "PostRender", "Visible"}) {
    SCOPED_TRACE(hook);
    events.clear();
    Camera* first = MakeCamera("First", 0, false);
    first->orthographicSize = 5;
    first->SetAspect(1);
    // A sprite in view, with the wrecker and a probe behind it on the same object.
    auto* go = first->gameObject();
    // Camera and sprite share this object, so a single destroy takes both away in the middle of
    // the frame.
    go->transform()->SetPosition({0, 0, 0});
    go->AddComponent<SpriteRenderer>()->sprite =
        Sprite::Create(std::make_shared<Texture2D>(100, 100), {0, 0, 100, 100});
    // The first Probe sits ahead of the Wrecker, so it is silenced and a new one added behind.
    // That way the hook still has a listener to reach after the component that destroys the
    // object.
    go->GetComponent<Probe>()->SetEnabled(false);
    go->AddComponent<Wrecker>()->hook = hook;
    go->AddComponent<Probe>();
    MakeCamera("Second", 1, false);
    // A Ref tests false once its object is destroyed, whereas the raw pointer would be left
    // dangling.
    Ref<GameObject> doomed(go);
    Graphics::RenderFrame();
    EXPECT_FALSE(doomed);
    EXPECT_EQ(PreCulls().back(), "Second");  // the next camera still renders
    // Another frame must run through with the destroyed camera and renderer gone.
    Graphics::RenderFrame();
    // TearDown runs once after the whole loop, so the second camera has to be removed here before
    // the next hook's turn.
    World::Clear();
  }
}

// Switches itself on when its object is seen and off when it is not, if it asks for that.
class SeenSwitch : public Behaviour {
 public:
  bool asks = true;
  // A component that switches itself off when unseen could not hear the event that should switch
  // it on again unless it answers true here.
  bool ReceivesVisibilityWhileOff() const override { return asks; }
  void OnBecameVisible() override {
    events.push_back(gameObject()->name + ":Visible");
    SetEnabled(true);
  }
  void OnBecameInvisible() override {
    events.push_back(gameObject()->name + ":Invisible");
    // Switching off happens inside the callback, so the next Visible event finds this component
    // disabled.
    SetEnabled(false);
  }
};

TEST_F(CameraOrder, VisibilityReachesSwitchedOffComponentsThatAskForIt) {
  Camera* cam = MakeCamera("Cam", 0, false);
  cam->orthographicSize = 5;
  cam->SetAspect(1);
  auto* go = GameObject::Create("Lamp");
  go->AddComponent<SpriteRenderer>()->sprite =
      Sprite::Create(std::make_shared<Texture2D>(100, 100), {0, 0, 100, 100});
  auto* asking = go->AddComponent<SeenSwitch>();
  auto* deaf = go->AddComponent<SeenSwitch>();
  // Same type with the opposite answer, so a difference between the two can come from nothing but
  // that answer.
  deaf->asks = false;
  auto* plain = go->AddComponent<Probe>();
  asking->SetEnabled(false);
  deaf->SetEnabled(false);
  // The Probe does not override the question, so it covers the default answer.
  plain->SetEnabled(false);
  events.clear();
  auto lampEvents = [] {
    std::vector<std::string> out;
    for (auto& e : events)
      if (e.starts_with("Lamp:") && !e.ends_with("RenderObject")) out.push_back(e);
    events.clear();
    return out;
  };

  Graphics::RenderFrame();
  EXPECT_EQ(lampEvents(), std::vector<std::string>{"Lamp:Visible"});  // the asking one alone
  EXPECT_TRUE(asking->enabled());
  EXPECT_FALSE(deaf->enabled());
  // The view ends at x = 5, so the lamp is well outside it.
  go->transform()->SetPosition({20, 0, 0});
  Graphics::RenderFrame();
  EXPECT_EQ(lampEvents(), std::vector<std::string>{"Lamp:Invisible"});
  EXPECT_FALSE(asking->enabled());
  go->transform()->SetPosition({0, 0, 0});
  Graphics::RenderFrame();
  EXPECT_TRUE(asking->enabled());
  // An inactive object hears nothing, whatever its components ask.
  go->SetActive(false);
  // Drops the Visible entry from the frame before, which would otherwise fail the check for
  // silence below.
  events.clear();
  Graphics::RenderFrame();
  // Moving out of view would send Invisible to an active object; here the change must pass
  // unheard.
  go->transform()->SetPosition({20, 0, 0});
  Graphics::RenderFrame();
  EXPECT_TRUE(lampEvents().empty());
}

TEST_F(CameraOrder, CullingMaskLeavesOutOtherLayers) {
  Camera* cam = MakeCamera("Cam", 0, false);
  // Bit n of the mask stands for layer n, so this camera draws layer 8 alone.
  cam->cullingMask = 1 << 8;
  auto* go = GameObject::Create("Thing");
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = Sprite::Create(std::make_shared<Texture2D>(10, 10), {0, 0, 10, 10});
  Graphics::RenderFrame();
  EXPECT_FALSE(r->isVisible());
  // The sprite and its position stay the same, so the layer by itself decides whether it becomes
  // visible.
  go->layer = 8;
  Graphics::RenderFrame();
  EXPECT_TRUE(r->isVisible());
}

}  // namespace
