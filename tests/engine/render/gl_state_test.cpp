// Draws that skip the GL calls whose state is already in place still draw what they should.
#include <cmath>
#include <vector>

#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "render_fixture.h"

namespace render_test {
namespace {

// A quad w pixels wide and 2 high at (x, 0) into the current target, with the material's pass.
void Quad(const Material& m, float x, float w = 2, Color colour = Color::white()) {
  m.SetPass(0);
  GL::Begin(GL::QUADS);
  GL::Color(colour);
  GL::Vertex3(x, 0, 0);
  GL::Vertex3(x + w, 0, 0);
  GL::Vertex3(x + w, 2, 0);
  GL::Vertex3(x, 2, 0);
  GL::End();
}

// The red channel of each column of row 0, as 0–255.
std::vector<int> Reds(RenderTexture& target) {
  std::vector<int> reds;
  const std::vector<Color> colours = target.ReadColors();
  for (int x = 0; x < target.width(); ++x) reds.push_back(static_cast<int>(std::lround(colours[x].r * 255)));
  return reds;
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

// A pass marks the pixels it draws; a later pass skipping marks leaves them alone; a clear
// unmarks them, even one made while writing marks was last switched off.
TEST_F(HeadlessTest, PixelMarksKeepLaterDrawsOffMarkedPixelsUntilTheClear) {
  const Material colours(Shader::Find("Hidden/VertexColor"));
  struct Case {
    const char* what;
    int depth;
    std::vector<int> reds;  // columns 0–7 after: mark 0–3 at 50, skip-marked 2–7 at 200, off 6–7 at 255
  } cases[] = {
      {"with a depth buffer", 16, {50, 50, 50, 50, 200, 200, 255, 255}},
      {"without one, every draw lands", 0, {50, 50, 200, 200, 200, 200, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderTexture target(8, 2, c.depth);
    RenderTexture::SetActive(&target);
    GL::LoadPixelMatrix();
    GL::Clear(true, true, Color::black());
    GL::SetPixelMarks(PixelMarks::Mark);
    Quad(colours, 0, 4, {50 / 255.0f, 0, 0, 1});
    GL::SetPixelMarks(PixelMarks::SkipMarked);
    Quad(colours, 2, 6, {200 / 255.0f, 0, 0, 1});
    GL::SetPixelMarks(PixelMarks::Off);
    Quad(colours, 6, 2, {1, 0, 0, 1});
    EXPECT_EQ(Reds(target), c.reds);
    // The clear comes right after a skipping draw: it must still reach the depth buffer.
    GL::SetPixelMarks(PixelMarks::SkipMarked);
    Quad(colours, 0, 2, {10 / 255.0f, 0, 0, 1});
    GL::Clear(true, true, Color::black());
    Quad(colours, 0, 8, {100 / 255.0f, 0, 0, 1});
    GL::SetPixelMarks(PixelMarks::Off);
    EXPECT_EQ(Reds(target), std::vector<int>(8, 100));
    RenderTexture::SetActive(nullptr);
  }
}

}  // namespace
}  // namespace render_test
