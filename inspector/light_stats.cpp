/*
 * Keeps a list of recent redraw times per light and counts casters in and out of a light's reach.
 * Sample must run once in each drawn frame, since it compares the frame index at which a buffer's
 * camera last rendered with the current one; RedrawsLastSecond just reports the length of the list
 * Sample trimmed.
 */
#include "inspector/light_stats.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/source/lighting_source_2d.h"

namespace {
constexpr float kWindow = 1;  // seconds

// A light without a buffer or buffer camera counts as not redrawn.
bool RedrawnThisFrame(const LightingSource2D& light) {
  const LightingBuffer2D* buffer = light.buffer.get();
  const engine::Camera* camera = buffer ? buffer->bufferCamera.get() : nullptr;
  return camera && camera->renderedFrame == engine::Graphics::renderFrameIndex();
}
}  // namespace

void LightStats::Sample(float now) {
  std::erase_if(entries_, [](const Entry& e) { return !e.light; });
  for (LightingSource2D* light : LightingSource2D::GetList()) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.light == light; });
    if (it == entries_.end()) it = entries_.insert(entries_.end(), Entry{light, {}});
    // Times a full second old are dropped next: at now = 5.0 a redraw at 4.0 goes, one at 4.1
    // stays.
    if (RedrawnThisFrame(*light)) it->redraws.push_back(now);
    while (!it->redraws.empty() && it->redraws.front() <= now - kWindow) it->redraws.pop_front();
  }
}

int LightStats::RedrawsLastSecond(const LightingSource2D& light) const {
  for (const Entry& e : entries_)
    if (e.light == &light) return static_cast<int>(e.redraws.size());
  return 0;
}

LightStats::Reach LightStats::Casters(const LightingSource2D& light) {
  Reach reach;
  for (LightingCollider2D* caster : LightingCollider2D::GetList()) (caster->InReachOf(light) ? reach.inReach : reach.culled)++;
  return reach;
}
