#pragma once
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/object.h"
#include "engine/render/draw_list.h"
#include "lighting/buffer/light_map_day_base.h"
#include "lighting/geometry/vector2d.h"

namespace engine {
class Camera;
class Material;
class RenderTexture;
class Renderer;
}  // namespace engine

class LightingMaterial;
class BufferLightingSourceRenderer;
namespace engine {
class MeshRenderer;
}

// The light map of one game camera: an off-screen camera that clears to the darkness colour
// and adds every visible light's buffer (tinted by the light's colour and alpha), day shadows,
// lit sprites and lit textures; the overlay then multiplies it over the game camera's image.
class LightingMainBuffer2D : public engine::Behaviour {
 public:
  std::shared_ptr<engine::RenderTexture> renderTexture;
  // The composite (multiply) material, made on first request.
  std::shared_ptr<LightingMaterial> material;
  engine::Ref<engine::Camera> bufferCamera;
  engine::Ref<engine::Camera> regularCamera;
  int screenWidth = 640;
  int screenHeight = 480;
  float cameraSize = 5;
  // The buffer camera sits this far behind the game camera.
  static constexpr float cameraOffset = 40;
  // A light map is kept, neither cleared nor drawn again, while what its passes would draw is
  // the same as when it was last drawn; false draws it every frame (to compare the two).
  static inline bool keepUnchangedLightMaps = true;

  // Scratch values of the draw passes; offset is the negated game-camera position during a pass.
  static inline Vector2D pos2D;
  static inline Vector2D size2D;
  static inline Vector2D offset;

  // Enabled main buffers, in enabling order (moved to the end by ForceUpdateSelf).
  static inline std::vector<LightingMainBuffer2D*> list;

  // The main buffer of a camera (none matches a buffer without a camera). A camera without
  // one gets a new "Camera Buffer" under the manager; none gets none. A buffer switched off
  // stays the camera's.
  static LightingMainBuffer2D* Get(engine::Camera* camera);
  // Every main buffer alive, switched on or off.
  static const std::vector<LightingMainBuffer2D*>& All();

  void Initialize();
  void SetUpRenderTexture();
  void SetUpCamera();
  // Refreshes every registered main buffer / this one (moves it to the end of the registry).
  static void ForceUpdate();
  void ForceUpdateSelf();

  // The composite material with the light map as its texture; none while its shader is missing.
  const std::shared_ptr<engine::Material>& GetMaterial();
  void ClearMaterial();
  // The material the overlay `overlay` composites with this frame: GetMaterial(), or, once the
  // light map was kept two frames running, the screen light's (see screenLight), the same
  // picture without filtering the light map anew every frame: multiplied over the game
  // camera's image pixel by pixel, or, when the composite came first after the camera's clear
  // last frame, GetMaterial() with a stand-in that writes the whole composited picture over
  // that clear (Material::overClearStandIn). Draws the screen light first when it does not hold
  // this light map as the overlay lays it now. Only for the 8-bit light map over the screen.
  const std::shared_ptr<engine::Material>& CompositeMaterial(const engine::Renderer& overlay);
  // What the composite multiplies each screen pixel by (the light map, filtered at the screen's
  // size, faded to white by its alpha), or the composite's whole picture over the game camera's
  // clear colour; drawn only when a kept light map is shown; none before.
  const std::shared_ptr<engine::RenderTexture>& screenLight() const { return screenLight_; }
  // The clear with the day pass over it that redraws start from while the day pass stands still
  // (see LightMapDayBase).
  const LightMapDayBase& dayBase() const { return dayBase_; }

  // Switches the buffer and its camera on or off together.
  void SetSwitchedOn(bool on);

  // The light pass: one additive quad per light the camera sees, at depth z.
  static void DrawLightingBuffers(engine::Camera* camera, float z);
  // The scriptable pipeline's light pass: each light's quad on a free scene renderer, placed
  // relative to this buffer's game camera.
  void LWRP_DrawLightingBuffers(float z);
  static void DrawRooms(engine::Camera* camera, Vector2D offset, float z);
  static void DrawTilemapRooms(engine::Camera* camera, Vector2D offset, float z);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  void OnPreCull() override;
  void OnPostRender() override;

 private:
  // The scaled screen size; false when either side is below one pixel.
  static void ScaledScreenSize(int& width, int& height);
  // The light map's passes: day shadows, rooms, lit sprites, lit textures, lights, occlusion.
  // While they are captured, dayDraws_ is set to the number of draws the day pass made.
  void DrawLightMap(engine::Camera* game);
  // Holds this frame's passes back in `pending_` and says what they would change of the
  // picture the light map holds: nothing (keep it), a part (redraw there), or anything.
  enum class LightMapChange { None, Part, Whole };
  LightMapChange CaptureLightMap(engine::Camera& camera, engine::Camera* game);
  // Draws this frame's passes into the light map before the camera renders: in part, only
  // within changed_ (each rectangle cleared and the passes replayed there), or whole; from the
  // day base instead of the clear and the day pass when fromDayBase. The target is bound once.
  void RedrawHeldBack(engine::Camera& camera, bool part, bool fromDayBase);
  // Whether this frame's redraw starts from the day base (ready for it), after the capture.
  bool StartFromDayBase(const engine::Camera& camera, LightMapChange change);
  // What besides the passes decides the light map's picture: the texture drawn into (and any
  // drawing into it since), the context it lives in, the clear.
  struct TargetState {
    int texture = 0;
    unsigned version = 0;
    unsigned generation = 0;
    engine::Color clear;
    bool operator==(const TargetState&) const = default;
  };
  TargetState CurrentTarget(const engine::Camera& camera) const;
  // The same texture, context and clear: the target may hold other pixels.
  static bool SameSurface(const TargetState& a, const TargetState& b) {
    return a.texture == b.texture && a.generation == b.generation && a.clear == b.clear;
  }
  engine::DrawList pending_;  // this frame's passes, captured before the camera renders
  engine::DrawList drawn_;    // the passes the light map holds the picture of
  engine::DrawList::PixelArea changed_;  // where pending_ draws other pixels than drawn_
  TargetState drawnTarget_;   // and the target state they were drawn over
  bool captured_ = false;     // pending_ holds this frame's passes
  bool holdsDrawn_ = false;   // drawn_ and drawnTarget_ describe the light map
  int framesKept_ = 0;        // frames running whose light map was kept, this one included
  LightMapDayBase dayBase_;
  std::size_t dayDraws_ = 0;       // the day pass's draws at the head of pending_
  std::size_t drawnDayDraws_ = 0;  // and of drawn_

  // What decides the screen light's picture: the light map (by identity and content), the
  // context, the overlay's shape on the screen (its whole transform), the screen's size, and
  // whether it holds the composite over the game camera's clear colour (see CompositeMaterial).
  struct ScreenLightState {
    int lightMap = 0;
    unsigned version = 0;
    unsigned generation = 0;
    engine::Matrix4x4 mvp;
    int width = 0, height = 0;
    bool overClear = false;
    engine::Color clear;
    bool operator==(const ScreenLightState&) const = default;
  };
  std::shared_ptr<engine::RenderTexture> screenLight_;
  std::shared_ptr<engine::Material> pixelComposite_;  // multiplies the screen light over the image
  std::shared_ptr<engine::Material> clearComposite_;  // writes it as it is: the stand-in over the clear
  ScreenLightState screenLightState_;
  bool screenLightDrawn_ = false;  // screenLightState_ describes screenLight_
  // Draws the light map, laid as `overlay` lays it for the game camera `game`, into the screen
  // light with the composite's own colours; false when there is no screen light to draw into.
  bool DrawScreenLight(engine::Camera& game, const engine::Renderer& overlay, const ScreenLightState& state);
  ScreenLightState CurrentScreenLight(engine::Camera& game, const engine::Renderer& overlay) const;
  static bool SeenByAnotherCamera(const engine::Camera& game, const engine::Renderer& overlay);
  // Puts a scriptable light quad in front of this buffer's camera, seen by that camera only.
  void ShowToBufferCamera(BufferLightingSourceRenderer& quad, engine::MeshRenderer& renderer);
};
