/*
 * Finds the farthest texel that is not opaque black by scanning the whole picture, and remembers
 * one answer only, so alternating between two textures rescans at every call.
 */
#include "lighting/shadow/shown_radius.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/texture.h"

double ShownRadius::Of(const engine::Texture2D& texture) {
  static bool known = false;
  static int lastId = 0;
  static unsigned lastVersion = 0;
  static double lastRadius = 0;
  if (known && texture.GetInstanceID() == lastId && texture.pictureVersion() == lastVersion) return lastRadius;
  const int w = texture.width(), h = texture.height();
  const std::vector<engine::Color32>& pixels = texture.GetPixels32();
  double radius2 = 0;
  if (pixels.size() == static_cast<std::size_t>(w) * h) {
    for (int y = 0; y < h; ++y) {
      // With h = 4, row 0 gives |0.25 - 1| + 0.5 = 1.25, so results above 1 are normal.
      const double dy = std::fabs((y + 0.5) * 2.0 / h - 1) + 2.0 / h;
      for (int x = 0; x < w; ++x) {
        const engine::Color32 c = pixels[static_cast<std::size_t>(y) * w + x];
        if (c.r == 0 && c.g == 0 && c.b == 0 && c.a == 255) continue;
        const double dx = std::fabs((x + 0.5) * 2.0 / w - 1) + 2.0 / w;
        radius2 = std::max(radius2, dx * dx + dy * dy);
      }
    }
  } else {
    // The root, 1e150, stays finite and fails DarkBeyond's corner test, so nothing is cut.
    radius2 = 1e300;  // unreadable: everything may show
  }
  known = true;
  lastId = texture.GetInstanceID();
  lastVersion = texture.pictureVersion();
  lastRadius = std::sqrt(radius2);
  return lastRadius;
}
