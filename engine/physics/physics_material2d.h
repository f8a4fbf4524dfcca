#pragma once

namespace engine {

// Surface response of a collider. Friction combines as the geometric mean of the two
// surfaces, bounciness as the larger of the two.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0;
  bool operator==(const PhysicsMaterial2D&) const = default;
};

}  // namespace engine
