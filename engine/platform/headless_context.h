#pragma once

namespace engine::platform {

// A current OpenGL 3.3 core context with no surface, from Mesa's surfaceless EGL platform
// (or the default display as a fallback). Draws go to framebuffer objects only.
bool CreateHeadlessContext(bool debugContext);
void DestroyHeadlessContext();

}  // namespace engine::platform
