// Draws that skip the GL calls whose state is already in place still draw what they should.
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "render_fixture.h"

namespace render_test {
namespace {

// A 2 × 2 pixel quad at (x, 0) into the screen image, with the material's pass.
void Quad(const Material& m, float x) {
  m.SetPass(0);
  GL::Begin(GL::QUADS);
  GL::Vertex3(x, 0, 0);
  GL::Vertex3(x + 2, 0, 0);
  GL::Vertex3(x + 2, 2, 0);
  GL::Vertex3(x, 2, 0);
  GL::End();
}

TEST_F(HeadlessTest, DrawsFollowTexturesColoursAndBlendingAcrossSkippedStateChanges) {
  RenderTexture::SetActive(nullptr);
  GL::Clear(true, true, Color::black());
  GL::LoadPixelMatrix();
  const Shader* sprites = Shader::Find("Sprites/Default");
  // Same program, different colours: uniforms held per program must still change.
  Material red(sprites), green(sprites);
  red.SetColor({1, 0, 0, 1});
  green.SetColor({0, 1, 0, 1});
  Quad(red, 0);
  Quad(green, 2);
  Quad(red, 4);
  // A colour changed after the pass was taken shows from the next SetPass on.
  red.SetColor({1, 1, 0, 1});
  Quad(red, 6);
  // A texture destroyed between draws (GL unbinds it, and may hand its name out again): the
  // next one is bound and sampled.
  Material textured(sprites);
  {
    auto blue = SolidTexture(2, 2, {0, 0, 1});
    textured.mainTexture = blue;
    Quad(textured, 8);
    Object::DestroyImmediate(blue.get());
  }
  textured.mainTexture = SolidTexture(2, 2, {1, 0, 1});
  Quad(textured, 10);
  // Blending changes with the shader and back.
  Material additive(Shader::Find("Legacy Shaders/Particles/Additive"));
  additive.SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 1});
  Quad(green, 12);
  Quad(additive, 12);  // green + white
  Quad(green, 14);     // alpha blended again: plain green
  // A colour set through its slot shows too.
  green.SetColorAt(green.ColorSlot("_Color"), {0, 0, 1, 1});
  Quad(green, 16);
  auto image = ScreenBuffer::ReadPixels();
  ASSERT_TRUE(image);
  const Color32 want[] = {Rgb(255, 0, 0),   Rgb(0, 255, 0),   Rgb(255, 0, 0),   Rgb(255, 255, 0),
                          Rgb(0, 0, 255),   Rgb(255, 0, 255), Rgb(255, 255, 255), Rgb(0, 255, 0),
                          Rgb(0, 0, 255)};
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(Near(image->GetPixel32(i * 2 + 1, 1), want[i])) << "quad " << i;
}

}  // namespace
}  // namespace render_test
