#include "engine/platform/headless_context.h"

#include "engine/core/debug.h"

namespace engine::platform {

// A page always draws into its canvas.
bool CreateHeadlessContext(bool) {
  Debug::LogError("Graphics: the browser has no off-screen context; the page draws into its canvas");
  return false;
}

void DestroyHeadlessContext() {}

}  // namespace engine::platform
