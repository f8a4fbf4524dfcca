#include "lighting/daylighting/day_lighting_tilemap.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "lighting/daylighting/day_lighting.h"
#include "lighting/daylighting/day_lighting_shadow.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/render/lighting2d_render.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

using engine::GL;

namespace {

using Key = std::tuple<float, float, float>;  // height, cell width, cell height

// One tile shadow per key in use. An entry not asked for in this frame or the last one is
// stale: a new key takes its place, so a map whose height or scale animates rewrites a few
// entries instead of growing the cache by one a frame.
struct CachedShadow {
  Key key;
  int lastUsed = 0;  // the frame (Time::frameCount) it was last asked for
  DayLightingTilemap::TileShadow shadow;
};

std::vector<CachedShadow>& Shadows() {
  static std::vector<CachedShadow> shadows;
  return shadows;
}

DayLightingTilemap::TileShadow& CachedShadowFor(const Key& key) {
  auto& shadows = Shadows();
  const int frame = engine::Time::frameCount;
  auto found = std::find_if(shadows.begin(), shadows.end(), [&](const CachedShadow& c) { return c.key == key; });
  if (found == shadows.end())
    found = std::find_if(shadows.begin(), shadows.end(),
                         [&](const CachedShadow& c) { return frame - c.lastUsed > 1 || frame < c.lastUsed; });
  if (found == shadows.end()) found = shadows.insert(shadows.end(), CachedShadow{});
  if (found->key != key) {
    found->key = key;
    found->shadow.made = false;
  }
  found->lastUsed = frame;
  return found->shadow;
}

// A map's cell size in the world; none (0) when it cannot be walked.
engine::Vector2 CellSize(const LightingTilemapCollider2D& map) {
  const engine::Vector3 scale = map.transform()->lossyScale();
  const engine::Vector2 cell{map.cellSize.x * scale.x, map.cellSize.y * scale.y};
  // The negated comparisons also catch NaN. Both parts are zeroed together, so callers need to
  // test only x. The sign is kept: a cell of 1 on a map scaled by -2 is -2 wide.
  if (!(std::fabs(cell.x) > 1e-6f) || !(std::fabs(cell.y) > 1e-6f)) return {0, 0};
  return cell;
}

bool CastsDayShadow(const LightingTilemapCollider2D& map) { return map.dayHeight && map.map != nullptr; }

// Unlike DayLightingShadowShape::WholeHeight this keeps fractions, so 1.5 stays 1.5.
float ClampedHeight(float height) {
  if (!(height > 0)) return 0;
  return std::fmin(height, DayLightingShadowShape::kMaxHeight);
}

}  // namespace

const DayLightingTilemap::TileShadow& DayLightingTilemap::GetTileShadow(engine::Vector2 cell, float height,
                                                                        float direction) {
  TileShadow& s = CachedShadowFor(Key{height, cell.x, cell.y});
  if (s.made && s.direction == direction) return s;
  s.made = true;
  s.direction = direction;
  const Vector2D square[4] = {{0, 0}, {cell.x, 0}, {cell.x, cell.y}, {0, cell.y}};
  auto polygon = std::make_shared<Polygon2D>();
  for (int i = 0; i < 4; ++i) {
    s.corners[i] = square[i];
    s.pushed[i] = square[i];
    s.pushed[i].Push(direction, height);
    polygon->AddPoint(NewPoint(square[i]));
  }
  s.push = Vector2D(0, 0);
  s.push.Push(direction, height);
  s.outline = Polygon2D::GenerateShadow(*polygon, direction, height);
  s.pairs = DoublePair2D::GetList(s.outline->pointsList, true);
  return s;
}

void DayLightingTilemap::Clear() { Shadows().clear(); }

std::size_t DayLightingTilemap::CachedShadows() { return Shadows().size(); }

namespace {

// Whether a fill only blackens: its colour is opaque black and it samples the shadow-blur
// texture, so drawing it twice over a pixel leaves what drawing it once does when every texel
// of that texture is opaque. Measured once per texture and picture.
bool FillsOnlyBlacken() {
  LightingManager2D* manager = LightingManager2D::Find();
  engine::Material* material = manager ? manager->materials.GetShadowBlur() : nullptr;
  const auto* texture = material ? dynamic_cast<const engine::Texture2D*>(material->mainTexture.get()) : nullptr;
  if (!texture) return false;
  static int knownId = 0;
  static unsigned knownVersion = 0;
  static bool opaque = false;
  if (texture->GetInstanceID() == knownId && texture->pictureVersion() == knownVersion) return opaque;
  knownId = texture->GetInstanceID();
  knownVersion = texture->pictureVersion();
  opaque = texture->Opaque(0, 0, texture->width(), texture->height());
  return opaque;
}

}  // namespace

void DayLightingTilemap::TileFill(const TileShadow& shadow, const Cell& cell, float z) {
  auto emit = [&](const Vector2D& p) { GL::Vertex3(static_cast<float>(p.x), static_cast<float>(p.y), z); };
  const Vector2D square[4] = {cell.at, {cell.far.x, cell.at.y}, cell.far, {cell.at.x, cell.far.y}};
  const unsigned shared = cell.shared && FillsOnlyBlacken() ? cell.shared : 0;
  for (int i = 0; i < 4; ++i) {
    if (shared & (1u << i)) continue;
    const int j = (i + 1) % 4;
    const Vector2D &a = square[i], &b = square[j];
    const Vector2D pa = a + shadow.push, pb = b + shadow.push;
    emit(a);
    emit(b);
    emit(pa);
    emit(pa);
    emit(pb);
    emit(b);
  }
}

void DayLightingTilemap::TileBlur(const TileShadow& shadow, const Vector2D& offset, float z, double penumbra) {
  for (const DoublePair2D& corner : shadow.pairs) DayLighting::PenumbraStrip(corner, offset, penumbra, z);
}

template <class Draw>
void DayLightingTilemap::ForEachTileInView(LightingTilemapCollider2D& map, engine::Camera& camera, Vector2D offset,
                                           const TileShadow& shadow, Draw draw) {
  const auto view = Lighting2DRender::GetSize(&camera);
  const engine::Vector2 cell = CellSize(map);
  if (!view || cell.x == 0) return;
  const engine::Vector3 t = map.transform()->position();
  // Cell (x, y) has its corner at base + (x, y) × cell in the camera's frame.
  const Vector2D base(offset.x + t.x + map.area.position.x * static_cast<double>(cell.x),
                      offset.y + t.y + map.area.position.y * static_cast<double>(cell.y));
  // A tile's shadow stays within the hull's bounds around its corner, plus the soft edge.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const auto& p : shadow.outline->pointsList) {
    minX = std::min(minX, p->x), maxX = std::max(maxX, p->x);
    minY = std::min(minY, p->y), maxY = std::max(maxY, p->y);
  }
  const double margin = Lighting2D::dayLightingSettings.sunPenumbra;
  auto range = [](double viewHalf, double lo, double hi, double origin, double size, std::int64_t count) {
    // Cells whose [origin + i size + lo, origin + i size + hi] meets [-viewHalf, viewHalf].
    double first = (-viewHalf - hi - origin) / size, last = (viewHalf - lo - origin) / size;
    if (size < 0) std::swap(first, last);
    // A map far out of view (or at no place: NaN) has none; the bounds are clamped to the map
    // before they become integers.
    if (!(first <= last)) return std::pair<std::int64_t, std::int64_t>{0, -1};
    const double n = static_cast<double>(count);
    const auto from = static_cast<std::int64_t>(std::clamp(std::floor(first), 0.0, n));
    const auto to = static_cast<std::int64_t>(std::clamp(std::ceil(last), -1.0, n - 1));
    return std::pair{from, to};
  };
  const auto [x0, x1] = range(view->x, minX - margin, maxX + margin, base.x, cell.x, map.map->width());
  const auto [y0, y1] = range(view->y, minY - margin, maxY + margin, base.y, cell.y, map.map->height());
  for (std::int64_t y = y0; y <= y1; ++y)
    for (std::int64_t x = x0; x <= x1; ++x)
      if (map.map->Get(x, y)) {
        // The sides towards the next row up and the column before: those neighbours fill them too.
        const unsigned shared = (y < y1 && map.map->Get(x, y + 1) ? 4u : 0u) | (x > x0 && map.map->Get(x - 1, y) ? 8u : 0u);
        draw(Cell{{base.x + x * static_cast<double>(cell.x), base.y + y * static_cast<double>(cell.y)},
                  {base.x + (x + 1) * static_cast<double>(cell.x), base.y + (y + 1) * static_cast<double>(cell.y)},
                  shared});
      }
}

void DayLightingTilemap::Shadow(engine::Camera* camera, Vector2D offset, float z) {
  if (!camera) return;
  const float direction = LightingManager2D::GetSunDirection();
  const double penumbra = Lighting2D::dayLightingSettings.sunPenumbra;
  const auto& maps = LightingTilemapCollider2D::GetList();
  if (std::none_of(maps.begin(), maps.end(), [](const LightingTilemapCollider2D* m) { return CastsDayShadow(*m); }))
    return;
  if (!DayLighting::BeginShadowBatch()) return;  // no shadow-blur material
  GL::Color(engine::Color{0, 0, 0, 1});
  for (LightingTilemapCollider2D* map : maps) {
    if (!CastsDayShadow(*map)) continue;
    const engine::Vector2 cell = CellSize(*map);
    if (cell.x == 0) {
      map->WarnScaleOnce();
      continue;
    }
    const TileShadow& shadow = GetTileShadow(cell, ClampedHeight(map->height), direction);
    ForEachTileInView(*map, *camera, offset, shadow, [&](const Cell& at) { TileFill(shadow, at, z); });
  }
  GL::Color(engine::Color{1, 1, 1, 1});
  for (LightingTilemapCollider2D* map : maps) {
    const engine::Vector2 cell = CellSize(*map);
    if (!CastsDayShadow(*map) || cell.x == 0) continue;
    const TileShadow& shadow = GetTileShadow(cell, ClampedHeight(map->height), direction);
    ForEachTileInView(*map, *camera, offset, shadow, [&](const Cell& at) { TileBlur(shadow, at.at, z, penumbra); });
  }
  DayLighting::EndShadowBatch();
}
