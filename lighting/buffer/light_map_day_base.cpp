/*
 * Keeps the cleared light map with its day draws in a texture and lays it down as one quad. Ready
 * decides whether that texture can be used and fills it by replaying the head draws; Copy then
 * draws it into the bound target. Copy takes the texture as it stands, so it belongs after a Ready
 * that returned true.
 */
#include "lighting/buffer/light_map_day_base.h"

#include "engine/core/object.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_pass.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "lighting/debug/lighting_debug.h"

bool LightMapDayBase::Ready(const engine::DrawList& passes, std::size_t head, const engine::RenderTexture& lightMap,
                            const engine::Color& clear) {
  if (head == 0) {
    held_ = false;
    return false;
  }
  if (held_) return true;
  // A 1000 × 500 map needs a cover of at least 500,000; the product is taken in 64 bits.
  const int width = lightMap.width(), height = lightMap.height();
  // A copy writes every pixel of the map once; a day pass covering less is cheaper drawn.
  if (passes.HeadCover(head, width, height) < static_cast<long long>(width) * height) return false;
  if (!texture_ || texture_->width() != width || texture_->height() != height ||
      texture_->format() != lightMap.format()) {
    if (texture_) engine::Object::DestroyImmediate(texture_.get());
    texture_ = std::make_shared<engine::RenderTexture>(width, height, 0, lightMap.format());
    // Point sampling returns a single texel unblended, which an exact copy needs.
    texture_->filterMode = engine::FilterMode::Point;
    texture_->wrapMode = engine::TextureWrapMode::Clamp;
    ++LightingDebug::NewRenderTextures;
  }
  // On failure held_ stays false, so the caller draws the day pass itself and the next call tries
  // again.
  if (!texture_->Create()) return false;
  // The caller's render target is put back after the replay, so its own drawing continues where it
  // was.
  engine::Ref<engine::RenderTexture> previous(engine::RenderTexture::active());
  engine::RenderTexture::SetActive(texture_.get());
  engine::draw::Clear(true, true, clear);
  passes.Replay(0, head);
  engine::RenderTexture::SetActive(previous.get());
  held_ = true;
  return true;
}

void LightMapDayBase::Copy() const {
  // One material serves all instances, so the texture is set on it only for the capture.
  static engine::Material copy(engine::Shader::Find("Hidden/CopyPixelByPixel"));
  copy.mainTexture = texture_;
  engine::PassState pass;
  engine::PassState::Capture(copy, pass);
  copy.mainTexture.reset();  // the pass holds the base while it is drawn
  // The whole target in clip space; each fragment reads the texel under it.
  static const engine::Vertex corners[4] = {
      {{-1, -1, 0}, {0, 0, 0}}, {{1, -1, 0}, {1, 0, 0}}, {{1, 1, 0}, {1, 1, 0}}, {{-1, 1, 0}, {0, 1, 0}}};
  engine::draw::Stream(pass, engine::Matrix4x4::identity(), engine::GL::QUADS, corners, 4);
}

void LightMapDayBase::Release() {
  if (texture_) engine::Object::DestroyImmediate(texture_.get());
  texture_.reset();
  held_ = false;
}
