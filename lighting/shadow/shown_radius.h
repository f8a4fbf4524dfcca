#pragma once

namespace engine {
class Texture2D;
}

// How far from its centre a light picture can sample anything but opaque black, in halves of
// its side (1 reaches the middle of an edge): every texel that is not opaque black, pushed out
// by one texel on each axis for the bilinear filter. The last texture's answer is kept until its
// picture changes; it is known by its instance id, which no later texture takes, so a new
// texture made where a freed one lay is measured afresh.
class ShownRadius {
 public:
  static double Of(const engine::Texture2D& texture);
};
