#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect.h"
#include "engine/core/vector.h"
#include "lighting/collider/lighting_mask_mode.h"
#include "lighting/geometry/virtual_sprite_renderer.h"
#include "lighting/source/layer_setting.h"

namespace engine {
class Material;
class Mesh;
class SpriteRenderer;
}  // namespace engine

// Sprite and texture stamps. The scratch values below are shared by every call, so the stamps
// are not re-entrant (one light buffer is drawn at a time).
class LightingGraphics {
 public:
  struct UVRect {
    float left = 0, bottom = 0, right = 0, top = 0;
  };

  static UVRect uvRect;          // the sprite's rectangle in texture coordinates
  static engine::Vector2 scale;  // texture size / sprite rectangle size
  static engine::Vector2 pos1, pos2, pos3, pos4;  // corners of the last sprite quad
  static engine::Color color;                    // the last mask colour
  static VirtualSpriteRenderer virtualSpriteRenderer;
  static std::shared_ptr<engine::Mesh> preRenderMesh;
  static std::vector<engine::Vector2> meshUV;

  // The shared quad mesh (-1, -1) to (1, 1), made on first use; the stamps rewrite its
  // texture coordinates.
  static const std::shared_ptr<engine::Mesh>& GetRenderMesh();

  // Stamps drawn at once as the shared mesh with pass 0 of a material.
  class WithoutAtlas {
   public:
    // Nothing is drawn when the material has no main texture.
    static void DrawTexture(const engine::Material& material, engine::Vector2 pos, engine::Vector2 size,
                            float rotation, float z);
    // rect: the part of the texture, in texture coordinates.
    static void DrawTextureRect(const engine::Material& material, engine::Vector2 pos, engine::Vector2 size,
                                float rotation, const engine::Rect& rect, float z);
    static void DrawSprite(const engine::Material& material, const VirtualSpriteRenderer& spriteRenderer,
                           engine::Vector2 pos, engine::Vector2 size, float spriteRot, float z);
    static void DrawSprite(const engine::Material& material, const engine::SpriteRenderer& spriteRenderer,
                           engine::Vector2 pos, engine::Vector2 size, float spriteRot, float z);
  };

  // Stamps of sprites that live on the atlas page, emitted as two triangles into the open
  // triangle batch (the page is the texture of the batch's pass).
  class WithAtlas {
   public:
    // With the mask colour: black for an invisible mask, darkened below the light by the
    // layer's InvisibleBellow effect, else white.
    static void DrawSprite(const VirtualSpriteRenderer& spriteRenderer, const LayerSetting& layerSetting,
                           LightingMaskMode maskMode, engine::Vector2 pos, engine::Vector2 size, float spriteRot,
                           float z);
    // Day-lit sprites: the texture rectangle is moved in by 4 texels at the left and bottom
    // and by 8 texels at the right and top, keeping neighbours on the page out of the stamp.
    static void DrawSpriteDay(const VirtualSpriteRenderer& spriteRenderer, engine::Vector2 pos,
                              engine::Vector2 size, float rot, float z);
  };

  // The sprite quad: fills uvRect, scale and pos1..pos4 and returns the quad's centre and
  // half-extent (negative on a flipped axis), turned by spriteRot degrees; none when the record
  // has no drawable sprite. Quads placed to match a stamp (the additive quad of a lit sprite)
  // take it from here.
  struct Quad {
    engine::Vector2 centre, halfExtent;
    engine::Vector2 texel;  // one texel in texture coordinates
  };
  static std::optional<Quad> SpriteQuad(const VirtualSpriteRenderer& spriteRenderer, engine::Vector2 pos,
                                        engine::Vector2 size, float spriteRot);

 private:
  // Two triangles over pos1..pos4 with the texture coordinates of uv.
  static void EmitQuadTriangles(const UVRect& uv, float z);
  // Draws the shared mesh with these texture coordinates at the transform, then closes any batch.
  static void DrawRenderMesh(const engine::Material& material, const UVRect& uv, engine::Vector2 pos,
                             float rotation, engine::Vector2 halfSize, float z);
};
