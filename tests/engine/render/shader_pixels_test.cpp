// The built-in shaders' colour arithmetic, measured on the headless context.
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "render_fixture.h"

namespace render_test {
namespace {

// Draws the whole active target as one quad with the material's pass.
void CoverTarget(const Material& m) {
  // A fatal assertion leaves only this helper; the calling test goes on to its own checks.
  ASSERT_TRUE(m.SetPass(0));
  GL::PushMatrix();
  // After this the unit square spans the whole target, whatever its size in pixels.
  GL::LoadOrtho();
  GL::Begin(GL::QUADS);
  GL::TexCoord2(0, 0);
  GL::Vertex3(0, 0, 0);
  GL::TexCoord2(0, 1);
  GL::Vertex3(0, 1, 0);
  GL::TexCoord2(1, 1);
  GL::Vertex3(1, 1, 0);
  GL::TexCoord2(1, 0);
  GL::Vertex3(1, 0, 0);
  GL::End();
  GL::PopMatrix();
}

// Pixels are stored row by row, so a 4 × 4 target gives index 2 * 4 + 2 = 10.
Color ReadCentre(RenderTexture& t) { return t.ReadColors()[(t.height() / 2) * t.width() + t.width() / 2]; }

// Alpha is not compared; the shaders are judged by their visible colour alone.
void ExpectColor(Color got, Color want, float tolerance = 0.01f) {
  EXPECT_NEAR(got.r, want.r, tolerance);
  EXPECT_NEAR(got.g, want.g, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
}

TEST_F(HeadlessTest, BuiltInShadersBlendAsNamed) {
  struct Case {
    const char* shader;
    Color destination, texel;
    // When empty, the material keeps the shader's own default tint.
    std::optional<Color> tint;
    Color want;
  };
  // The additive rows show the tint counting double: with tint 0.25 and a white texel, red is 0.1
  // + 2 × 0.25 × 1 = 0.6. The default tint of 0.5 thus adds the texel unchanged, 0.2 + 0.5 = 0.7.
  // A Multiply texel with zero alpha leaves the destination as it was, and SpriteWhite and
  // SpriteBlack take only alpha from the texture.
  const Case cases[] = {
      {"Sprites/Default", {0, 0, 1, 1}, {1, 0, 0, 0.5f}, {}, {0.5f, 0, 0.5f}},
      {"Legacy Shaders/Particles/Additive", {0.2f, 0.2f, 0.2f, 1}, {0.5f, 0.25f, 0, 1}, {}, {0.7f, 0.45f, 0.2f}},
      {"Legacy Shaders/Particles/Additive", {0.1f, 0.1f, 0.1f, 1}, {1, 1, 1, 1}, Color{0.25f, 0.125f, 0, 0.5f},
       {0.6f, 0.35f, 0.1f}},
      {"Legacy Shaders/Particles/Multiply", {0.8f, 0.6f, 0.4f, 1}, {0.5f, 0.5f, 1, 1}, {}, {0.4f, 0.3f, 0.4f}},
      {"Legacy Shaders/Particles/Multiply", {0.8f, 0.6f, 0.4f, 1}, {0, 0, 0, 0}, {}, {0.8f, 0.6f, 0.4f}},
      {"Legacy Shaders/Particles/Alpha Blended", {0, 0, 1, 1}, {1, 0, 0, 0.5f}, {}, {0.5f, 0, 0.5f}},
      {"Diziva2D/Multiply HDR", {0.8f, 0.6f, 0.4f, 1}, {0.5f, 1, 0.25f, 1}, {}, {0.4f, 0.6f, 0.1f}},
      {"Diziva2D/SpriteWhite", {0, 0, 0, 1}, {0.3f, 0.2f, 0.1f, 0.5f}, {}, {0.5f, 0.5f, 0.5f}},
      {"Diziva2D/SpriteBlack", {1, 1, 1, 1}, {0.9f, 0.9f, 0.9f, 1}, {}, {0, 0, 0}},
      {"Diziva2D/SpriteBlack", {1, 1, 1, 1}, {0.9f, 0.9f, 0.9f, 0}, {}, {1, 1, 1}},
  };
  auto target = std::make_shared<RenderTexture>(4, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shader);
    Material m(Shader::Find(c.shader));
    // A single texel gives the same sample everywhere, so the centre pixel stands for the whole
    // quad.
    m.mainTexture = SolidTexture(1, 1, c.texel);
    if (c.tint) m.SetColor("_TintColor", *c.tint);
    RenderTexture::SetActive(target.get());
    // The clear supplies the destination colour that the quad is blended with, so it must follow
    // SetActive and precede the draw.
    GL::Clear(true, true, c.destination);
    CoverTarget(m);
    ExpectColor(ReadCentre(*target), c.want);
  }
}

TEST_F(HeadlessTest, PassKeepsTheMaterialValuesOfItsSetPass) {
  auto target = std::make_shared<RenderTexture>(4, 4);
  Material m(Shader::Find("Legacy Shaders/Particles/Additive"));
  m.SetColor("_TintColor", {0.5f, 0, 0, 1});
  RenderTexture::SetActive(target.get());
  GL::Clear(true, true, Color::black());
  m.SetPass(0);
  m.SetColor("_TintColor", {0, 0.5f, 0, 1});  // after SetPass: not in this batch
  GL::LoadOrtho();
  // The long side runs from (2, 0) to (0, 2) through (1, 1), so this one triangle covers the whole
  // unit square, centre pixel included.
  GL::Begin(GL::TRIANGLES);
  GL::Vertex3(0, 0, 0);
  GL::Vertex3(2, 0, 0);
  GL::Vertex3(0, 2, 0);
  GL::End();
  // Red proves the tint was taken at SetPass; reading it at End would give green.
  ExpectColor(ReadCentre(*target), {1, 0, 0});
}

TEST_F(HeadlessTest, HalfFloatTargetKeepsValuesAboveOneAndEightBitClamps) {
  struct Case {
    RenderTextureFormat format;
    float want;
  };
  // The target starts at 1 and two draws add 1 each: a half-float format holds 3, while eight bits
  // per channel stop at 1.
  for (Case c : {Case{RenderTextureFormat::DefaultHDR, 3}, Case{RenderTextureFormat::ARGBHalf, 3},
                 Case{RenderTextureFormat::ARGB32, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.format));
    RenderTexture target(4, 4, 0, c.format);
    Material add(Shader::Find("Legacy Shaders/Particles/Additive"));
    add.SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 0.5f});  // adds the texel (white) once per draw
    RenderTexture::SetActive(&target);
    GL::Clear(true, true, {1, 1, 1, 1});
    CoverTarget(add);
    CoverTarget(add);
    ExpectColor(ReadCentre(target), {c.want, c.want, c.want});
  }
}

// The light-map path: a camera renders a map into a target, and a screen quad multiplies the
// map over the image drawn below it; the HDR shader lets map values above 1 brighten.
TEST_F(HeadlessTest, RenderTextureMultipliedOverTheImage) {
  struct Case {
    const char* shader;
    RenderTextureFormat format;
    Color map;
    Color want;  // image (0.25, 0.5, 0.5) × map
  };
  // In the second case red is 0.25 × 2 = 0.5, which needs a target that can store 2; a map clamped
  // to 1 would leave 0.25.
  const Case cases[] = {
      {"Legacy Shaders/Particles/Multiply", RenderTextureFormat::ARGB32, {0.5f, 1, 0.2f, 1}, {0.125f, 0.5f, 0.1f}},
      {"Diziva2D/Multiply HDR", RenderTextureFormat::DefaultHDR, {2, 1, 0.5f, 1}, {0.5f, 0.5f, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shader);
    // Removes the previous case's cameras, sprite and overlay, which would otherwise be drawn into
    // this frame too.
    World::Clear();
    auto lightMap = std::make_shared<RenderTexture>(16, 12, 0, c.format);
    auto* mapCamera = PixelCamera(c.map, 0, "Map");
    mapCamera->targetTexture = lightMap;
    mapCamera->cullingMask = 0;  // the map is its clear colour only
    PixelCamera(Color::black(), 0, "Screen");
    // With its pivot at the corner and one unit per pixel, the sprite fills the screen exactly.
    PlaceSprite(SolidTexture(kWidth, kHeight, {0.25f, 0.5f, 0.5f}), {0, 0, 0});

    auto mesh = std::make_shared<Mesh>();
    // Corners are in world units, which PixelCamera makes equal to pixels, so the overlay covers
    // the same area as the sprite.
    mesh->SetVertices({{0, 0, 0}, {kWidth, 0, 0}, {kWidth, kHeight, 0}, {0, kHeight, 0}});
    mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 0});
    auto* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto* r = overlay->AddComponent<MeshRenderer>();
    r->sharedMaterial = std::make_shared<Material>(Shader::Find(c.shader));
    r->sharedMaterial->mainTexture = lightMap;
    // Draws the overlay after the sprite, which keeps the default order; multiplying first would
    // only darken the black background.
    r->sortingOrder = 10;

    // Every pixel should be alike, so one is enough. The wider tolerance leaves room for rounding
    // in eight-bit storage, where one step is about 0.004.
    Color got = ToColor(Frame()->GetPixel32(20, 20));
    ExpectColor(got, c.want, 0.02f);
  }
}

TEST_F(HeadlessTest, ReadPixelsCopiesTheBlockWhoseRowsCountFromTheTop) {
  auto source = std::make_shared<Texture2D>(8, 6);
  // Each texel gets its own red and green pair, so a block read from the wrong column or row, or
  // upside down, cannot match.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) source->SetPixel(x, y, Color(x / 8.0f, y / 6.0f, 0.5f, 1));
  source->filterMode = FilterMode::Point;
  source->Apply();
  auto copy = RenderTexture::GetTemporary(8, 6);
  Graphics::Blit(source.get(), copy.get());
  // Blit leaves its destination active, and ReadPixels below depends on that because it reads from
  // the active target.
  ASSERT_EQ(RenderTexture::active(), copy.get());

  // The block of sprite rectangle (2, 1, 3, 2): its corner row is height − y − h from the top.
  Texture2D block(3, 2);
  // The rectangle starts at row 3 from the top. Rows 3 and 4 from the top are rows 2 and 1 from
  // the bottom, the ones compared below.
  block.ReadPixels({2, 6 - 1 - 2, 3, 2}, 0, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(block.GetPixel32(x, y), source->GetPixel32(2 + x, 1 + y)) << x << "," << y;

  // A block hanging over the target's edge copies only what lies inside.
  Texture2D edge(4, 4);
  // The block asks for columns 6 to 9, but the target ends at 7. Its top row is source row 5, so
  // (1, 3) receives (7, 5), while (2, 3) would be column 8 and keeps its initial transparent
  // black.
  edge.ReadPixels({6, 0, 4, 4}, 0, 0);
  EXPECT_EQ(edge.GetPixel32(1, 3), source->GetPixel32(7, 5));
  EXPECT_EQ(edge.GetPixel32(2, 3), (Color32{0, 0, 0, 0}));
  RenderTexture::ReleaseTemporary(copy);
  // The active target is global state, so it is put back to the screen for whatever draws next.
  RenderTexture::SetActive(nullptr);
}

}  // namespace
}  // namespace render_test
