/*
 * Builds sprites from a texture and optional JSON settings, and converts their pixel measures to
 * local units and texture coordinates. Load fetches the texture, reads the settings, lets Create
 * clip the rectangle and fix the pivot, and only then applies a custom outline, which depends on
 * both. Without a custom outline, physicsShape() traces one on first request. The texture
 * coordinates need a live texture, whereas the bounds come from stored numbers alone.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/core/resource_cache.h"
#include "engine/render/sprite_outline.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Clamps both edges and takes the size from what remains: x = -10 with width 30 on a 64-pixel
// texture becomes x = 0, width 20. If either side shrinks to nothing, the whole texture is used,
// so a sprite that misses the texture still shows something.
Rect ClipToTexture(Rect r, const Texture2D& t) {
  float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
  Rect clipped;
  clipped.x = std::clamp(r.x, 0.0f, w);
  clipped.y = std::clamp(r.y, 0.0f, h);
  clipped.width = std::clamp(r.x + r.width, clipped.x, w) - clipped.x;
  clipped.height = std::clamp(r.y + r.height, clipped.y, h) - clipped.y;
  if (clipped.width <= 0 || clipped.height <= 0) return {0, 0, w, h};
  return clipped;
}

struct SideCar {
  float pixelsPerUnit = 100;
  Vector2 pivot{0.5f, 0.5f};
  std::optional<Rect> rect;
  std::optional<std::vector<std::vector<Vector2>>> physicsShape;
};

// May fill part of out before it fails: [0.2, "a"] stores 0.2 and returns false. Callers must
// discard or reset out on failure.
bool ReadNumbers(const nlohmann::json& j, std::size_t count, float* out) {
  if (!j.is_array() || j.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// A list of paths, each a list of at least 3 [x, y] pairs.
std::optional<std::vector<std::vector<Vector2>>> ReadPaths(const nlohmann::json& j) {
  if (!j.is_array()) return std::nullopt;
  // An empty outer list is valid and yields no paths, which gives the sprite an empty outline and
  // prevents tracing.
  std::vector<std::vector<Vector2>> paths;
  for (const auto& path : j) {
    if (!path.is_array() || path.size() < 3) return std::nullopt;
    std::vector<Vector2> points(path.size());
    for (std::size_t i = 0; i < path.size(); ++i)
      if (!ReadNumbers(path[i], 2, &points[i].x) || !std::isfinite(points[i].x) || !std::isfinite(points[i].y))
        return std::nullopt;
    paths.push_back(std::move(points));
  }
  return paths;
}

// Reads "X.json" beside a sprite picture; a missing file means all defaults.
SideCar ReadSideCar(std::string_view path, Texture2D& texture) {
  SideCar s;
  std::string jsonPath = std::string(path) + ".json";
  std::error_code ec;
  if (!Resources::IsSafePath(jsonPath) || !std::filesystem::is_regular_file(Resources::root() / jsonPath, ec)) return s;
  auto json = Resources::LoadJson(jsonPath);
  if (!json || !json->is_object()) {
    if (json) Debug::LogWarning("Sprite '" + std::string(path) + "': settings are not a JSON object, using defaults");
    return s;
  }
  auto warn = [&](const char* key) {
    Debug::LogWarning("Sprite '" + std::string(path) + "': bad \"" + key + "\" in its settings, using the default");
  };
  // Looking up a missing key in a const JSON object is undefined, so every read below comes after
  // contains().
  const auto& j = *json;
  if (j.contains("pixelsPerUnit")) {
    if (j["pixelsPerUnit"].is_number() && j["pixelsPerUnit"].get<float>() > 0) s.pixelsPerUnit = j["pixelsPerUnit"].get<float>();
    else warn("pixelsPerUnit");
  }
  if (j.contains("pivot") && !ReadNumbers(j["pivot"], 2, &s.pivot.x)) {
    // ReadNumbers may already have overwritten x, so both defaults are restored.
    s.pivot = {0.5f, 0.5f};
    warn("pivot");
  }
  if (j.contains("rect")) {
    float r[4];
    if (ReadNumbers(j["rect"], 4, r) && r[2] > 0 && r[3] > 0) s.rect = Rect{r[0], r[1], r[2], r[3]};
    else warn("rect");
  }
  if (j.contains("physicsShape")) {
    s.physicsShape = ReadPaths(j["physicsShape"]);
    if (!s.physicsShape) warn("physicsShape");
  }
  // Filter and wrap go straight to the texture object, so they affect everything else that holds
  // it. Without the key the texture keeps its current mode.
  if (j.contains("filter")) {
    if (j["filter"] == "point") texture.filterMode = FilterMode::Point;
    else if (j["filter"] == "bilinear") texture.filterMode = FilterMode::Bilinear;
    else warn("filter");
  }
  if (j.contains("wrap")) {
    if (j["wrap"] == "repeat") texture.wrapMode = TextureWrapMode::Repeat;
    else if (j["wrap"] == "clamp") texture.wrapMode = TextureWrapMode::Clamp;
    else warn("wrap");
  }
  return s;
}

}  // namespace

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivotPixels, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivotPixels), pixelsPerUnit_(pixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
  if (!texture) {
    Debug::LogError("Sprite::Create: no texture");
    return nullptr;
  }
  Rect clipped = ClipToTexture(rect, *texture);
  if (!(clipped == rect)) Debug::LogWarning("Sprite::Create: rectangle clipped to the texture");
  // Written as a negation so that NaN is caught as well as zero and negatives.
  if (!(pixelsPerUnit > 0)) {
    Debug::LogWarning("Sprite::Create: pixelsPerUnit must be above 0, using 100");
    pixelsPerUnit = 100;
  }
  // The pivot scales with the clipped size, so 0.5 of a width cut from 30 to 20 is 10 pixels. It
  // is not clamped and may lie outside the rectangle.
  Vector2 pivotPixels{pivot.x * clipped.width, pivot.y * clipped.height};
  auto sprite = std::make_shared<Sprite>(std::move(texture), clipped, pivotPixels, pixelsPerUnit);
  // The parameter was moved from above, so the name is read through the sprite.
  sprite->name = sprite->texture_->name;
  return sprite;
}

// A 200 × 100 rectangle with its pivot at (100, 50) and 100 pixels per unit spans (-1, -0.5) to
// (1, 0.5), with no depth.
Bounds Sprite::bounds() const {
  Vector3 lo{-pivot_.x / pixelsPerUnit_, -pivot_.y / pixelsPerUnit_, 0};
  Vector3 hi{(rect_.width - pivot_.x) / pixelsPerUnit_, (rect_.height - pivot_.y) / pixelsPerUnit_, 0};
  Bounds b;
  b.SetMinMax(lo, hi);
  return b;
}

void Sprite::SetPhysicsShapePixels(const std::vector<std::vector<Vector2>>& paths) {
  std::vector<std::vector<Vector2>> local(paths);
  for (auto& path : local)
    for (Vector2& p : path) p = {(p.x - pivot_.x) / pixelsPerUnit_, (p.y - pivot_.y) / pixelsPerUnit_};
  physicsShape_ = std::move(local);
}

// Trace returns pixels relative to the corner of rect_, just what SetPhysicsShapePixels expects.
// Even an empty result fills the optional, so tracing is not repeated, and later changes to the
// pixels do not show here.
const std::vector<std::vector<Vector2>>& Sprite::physicsShape() const {
  if (!physicsShape_) {
    // Traced once; a sprite without pixels to trace has no outline.
    const_cast<Sprite*>(this)->SetPhysicsShapePixels(texture_ ? SpriteOutline::Trace(*texture_, rect_)
                                                              : std::vector<std::vector<Vector2>>{});
  }
  return *physicsShape_;
}

// A rectangle starting at x = 16 in a 64-pixel-wide texture gives 0.25; if it is 32 wide, uvMax
// gives 0.75.
Vector2 Sprite::uvMin() const {
  return {rect_.x / static_cast<float>(texture_->width()), rect_.y / static_cast<float>(texture_->height())};
}

Vector2 Sprite::uvMax() const {
  return {(rect_.x + rect_.width) / static_cast<float>(texture_->width()),
          (rect_.y + rect_.height) / static_cast<float>(texture_->height())};
}

template <>
std::shared_ptr<Sprite> Resources::Load<Sprite>(std::string_view path) {
  static ResourceCache<Sprite> cache;
  return cache.Get(
      path, [](const Sprite& s) { return s.texture() && !s.texture()->destroyed(); },
      [path]() -> std::shared_ptr<Sprite> {
        auto texture = Load<Texture2D>(path);
        if (!texture) return nullptr;
        SideCar settings = ReadSideCar(path, *texture);
        Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        auto sprite = Sprite::Create(texture, settings.rect.value_or(whole), settings.pivot, settings.pixelsPerUnit);
        if (sprite) sprite->name = std::filesystem::path(path).filename().string();
        // Comes after Create because the conversion uses the sprite's final pivot and
        // pixelsPerUnit.
        if (sprite && settings.physicsShape) sprite->SetPhysicsShapePixels(*settings.physicsShape);
        return sprite;
      });
}

template <>
std::vector<std::shared_ptr<Sprite>> Resources::LoadAll<Sprite>(std::string_view folder) {
  std::vector<std::shared_ptr<Sprite>> sprites;
  // Pictures that fail to load are skipped, so the result can be shorter than the listing.
  for (const std::string& path : ListFolder(folder, ".png"))
    if (auto sprite = Load<Sprite>(path)) sprites.push_back(std::move(sprite));
  return sprites;
}

}  // namespace engine
