#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class LightingBuffer2D;
class LightingSource2D;

// The pool of light buffers, on the object "Light Buffers" under the lighting manager. Buffers
// are never destroyed while the scene lives: a freed buffer keeps its texture for the next
// light of the same size.
class FBOManager : public engine::Behaviour {
 public:
  static inline engine::Ref<FBOManager> instance;

  // The recorded pool, else the first in the scene, else a new one under the manager.
  static FBOManager* Get();
  static const std::vector<LightingBuffer2D*>& GetList();
  static int GetCount();
  // Buffers in the scene whose `free` is set (a scene search, not the registry).
  static int GetFreeCount();
  // A new buffer on its own child object of the pool; held by `light`, or free without one.
  static LightingBuffer2D* AddBuffer(int textureSize, LightingSource2D* light);
  // The first free buffer of that size, else a new one; forces the light's redraw.
  static LightingBuffer2D* PullBuffer(int textureSize, LightingSource2D* lightSource);
  // Frees the buffer and switches its camera off; its texture stays for the next light.
  static void FreeBuffer(LightingBuffer2D* buffer);

  // Most pixels of the buffers made in advance (colour and depth take 8 bytes a pixel: 256 MiB)
  // and most buffers: a frame draws no more lights than that at once.
  static constexpr long long kMaxPreloadPixels = 1LL << 25;
  static constexpr int kMaxPreloadCount = 128;
  // How many buffers of `textureSize` pixels a side the profile's preload count makes: its
  // count, clamped to the bounds above with one warning.
  static int PreloadCount(int requested, int textureSize);

  // Clears out buffers left in the scene and preloads free ones.
  void Awake() override;
};
