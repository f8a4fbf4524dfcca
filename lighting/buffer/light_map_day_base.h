#pragma once
#include <cstddef>
#include <memory>

#include "engine/core/color.h"

namespace engine {
class DrawList;
class RenderTexture;
}  // namespace engine

// A light map's clear with the day pass drawn over it, kept in a texture of the light map's own
// size and format while the day pass draws the same from frame to frame (walls' day shadows
// stand still while lights move and flicker over them). A redraw then copies it, pixel for
// pixel, where it would clear and draw the day pass again: the same pixels, one opaque texel
// each instead of the shadows' blended triangles. Only where the day pass covers more of the
// map than the copy does; a day pass that changes is drawn as it is.
class LightMapDayBase {
 public:
  // Whether a redraw of `lightMap` over `clear` may start from the base. The first `head` draws
  // of `passes` are the day pass, and the caller has found them drawing what they drew last
  // frame over the same clear of the same light map (else it calls Drop). Draws the base first
  // when it does not hold them yet and they are worth it.
  bool Ready(const engine::DrawList& passes, std::size_t head, const engine::RenderTexture& lightMap,
             const engine::Color& clear);
  // The day pass drew something else: the base holds nothing until Ready draws it again.
  void Drop() { held_ = false; }
  // Lays the base over the bound light map, every pixel as it is (within a scissor, if one).
  void Copy() const;
  // Destroys the texture (the light map goes).
  void Release();

  bool held() const { return held_; }
  const std::shared_ptr<engine::RenderTexture>& texture() const { return texture_; }

 private:
  std::shared_ptr<engine::RenderTexture> texture_;
  bool held_ = false;
};
