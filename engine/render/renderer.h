#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/object.h"
#include "engine/core/spatial_grid.h"
#include "engine/core/transform.h"

namespace engine {

class Camera;
class Material;
class RenderQueue;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class LightProbeUsage { Off, BlendProbes };
enum class ReflectionProbeUsage { Off, BlendProbes };

// Something a camera draws: a sprite, a mesh. Cameras draw the renderers they see ordered by
// sorting layer (SortingLayers order), then sortingOrder, then farther before nearer.
// A subclass that overrides OnEnable/OnDisable must call Renderer's.
class Renderer : public Behaviour, private TransformWatcher {
 public:
  ~Renderer() override;

  // The material drawn with. material() gives this renderer its own copy on first use.
  std::shared_ptr<Material> sharedMaterial;
  Material* material();

  int sortingOrder = 0;
  // When set, only this camera draws the renderer (an off-screen camera's own geometry, which
  // other cameras looking at the same place must not pick up); every camera otherwise.
  Ref<Camera> exclusiveCamera;
  int sortingLayerID() const { return sortingLayerId_; }
  // An unknown id or name selects "Default".
  void SetSortingLayerID(int id);
  std::string sortingLayerName() const;
  void SetSortingLayerName(std::string_view name);

  // Settings kept for the scene; this renderer has no shadows, probes or occlusion culling.
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
  ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
  bool allowOcclusionWhenDynamic = true;

  // The world-space box used for culling.
  virtual Bounds bounds() const = 0;
  // Whether some camera drew it in the last rendered frame.
  bool isVisible() const { return visible_; }

  void OnEnable() override;
  void OnDisable() override;

  // Engine-internal: adds what this renderer draws to a camera's queue.
  virtual void Submit(RenderQueue& queue) = 0;
  // Engine-internal: every enabled renderer on an active object, in enabling order.
  static const std::vector<Renderer*>& All();
  // Engine-internal: the enabled renderers whose boxes may meet the world rectangle, in
  // enabling order (those of All() that can be seen there, and maybe a few more). Valid until
  // the next call.
  static const std::vector<Renderer*>& Near(float minX, float minY, float maxX, float maxY);
  // Engine-internal: visibility bookkeeping of one frame.
  void MarkSeen(int frame);
  static void UpdateVisibility(int frame);

 protected:
  // The box of `local` after the object's transform.
  Bounds WorldBounds(const Bounds& local) const;
  // Whether bounds() changes only with the transform, or else the subclass calls
  // BoundsChanged: the cameras then look for this renderer where its box is rather than
  // testing it every frame.
  virtual bool boundsFollowTransform() const { return false; }
  void BoundsChanged();

 private:
  // Noted as the transform changes: the box is filed again before the next camera looks.
  void TransformChanged() override;
  void File();
  void Unfile();
  void Place();
  void LeaveVisible();
  int sortingLayerId_ = 0;
  bool visible_ = false;
  int seenFrame_ = -1;
  std::shared_ptr<Material> ownMaterial_;
  unsigned long long enabledOrder_ = 0;  // when it was last enabled: All()'s order
  SpatialGrid<Renderer>::Placement placement_;
  std::size_t visibleIndex_ = ~std::size_t{0};  // in the list of visible renderers
  bool entering_ = false;                        // in the list of those seen anew this frame
  Transform* watched_ = nullptr;                 // the transform that tells of changes
};

}  // namespace engine
