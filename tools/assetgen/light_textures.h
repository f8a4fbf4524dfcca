#pragma once
#include <string>

namespace assetgen {

// Pictures the lighting passes sample: the penumbra wedge gradient, solid mask
// sprites, the fades of day shadows and occlusion, and the default light sprite.
bool WriteLightTextures(const std::string& root);

}  // namespace assetgen
