#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"
#include "engine/core/resources.h"
#include "engine/core/vector.h"

namespace engine {

class Texture2D;

// A rectangle of a texture drawn as a quad: its size in world units is the rectangle's size
// divided by pixelsPerUnit, and its pivot (in pixels from the rectangle's bottom-left corner)
// is the point placed at the renderer's position. Owned through std::shared_ptr.
class Sprite : public Object {
 public:
  // pivot is normalised: (0, 0) the rectangle's bottom left, (0.5, 0.5) its centre.
  // A rectangle outside the texture is clipped to it, and pixelsPerUnit ≤ 0 becomes 100,
  // each with a warning.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Rect textureRect() const { return rect_; }
  // In pixels from the rectangle's bottom-left corner.
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The local box of the sprite's quad (pivot at the origin).
  Bounds bounds() const;
  // Texture coordinates of the rectangle's corners: (left, bottom) and (right, top).
  Vector2 uvMin() const;
  Vector2 uvMax() const;

  // The physics outline: closed counter-clockwise paths in local units (pivot at the origin,
  // as bounds()). Set by the side-car's "physicsShape" or SetPhysicsShape; otherwise traced
  // from the picture's alpha (SpriteOutline) when first asked for, and kept.
  const std::vector<std::vector<Vector2>>& physicsShape() const;
  int GetPhysicsShapeCount() const { return static_cast<int>(physicsShape().size()); }
  // Paths in pixels relative to the rectangle's bottom-left corner.
  void SetPhysicsShapePixels(const std::vector<std::vector<Vector2>>& paths);

  Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivotPixels, float pixelsPerUnit);

 private:
  mutable std::optional<std::vector<std::vector<Vector2>>> physicsShape_;
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

// Sprites by resource path without extension: the PNG "X.png" with its settings from the
// optional side-car "X.json": {"pixelsPerUnit": 100, "pivot": [0.5, 0.5] (normalised),
// "rect": [x, y, w, h] (pixels, origin bottom left), "filter": "bilinear"|"point",
// "wrap": "clamp"|"repeat", "physicsShape": [[[x, y], ...], ...] (outline paths in pixels from
// the rectangle's bottom-left corner)}; each key optional. Bad values are warned about and defaulted.
// The same path gives the same sprite while it lives. A missing picture: one error line, none.
template <>
std::shared_ptr<Sprite> Resources::Load<Sprite>(std::string_view path);
// Every sprite (PNG) below a folder, subfolders included, in path order.
template <>
std::vector<std::shared_ptr<Sprite>> Resources::LoadAll<Sprite>(std::string_view folder);

}  // namespace engine
