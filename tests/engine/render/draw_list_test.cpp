// Draws held back in a list: what makes two lists differ, and replaying one into a target.
#include "engine/render/draw_list.h"

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "render_fixture.h"

namespace render_test {
namespace {

// Each Picture owns its texture, material and mesh, so changing one leaves other Pictures alone.
// The quad and the mesh are drawn with the same material, so a change to it reaches both draws.
struct Picture {
  std::shared_ptr<Texture2D> texture = std::make_shared<Texture2D>(2, 2);
  Material material{Shader::Find("Sprites/Default")};
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  Picture() {
    material.mainTexture = texture;
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
  }
  // One quad and one mesh, both sampling the texture.
  void Draw(float x, Color colour) const {
    // One pass serves both draws. Only the quad depends on x and colour; the mesh stays at (2, 2).
    material.SetPass(0);
    GL::Begin(GL::QUADS);
    GL::Color(colour);
    for (Vector3 p : {Vector3{x, 0, 0}, Vector3{x + 1, 0, 0}, Vector3{x + 1, 1, 0}, Vector3{x, 1, 0}}) GL::Vertex(p);
    GL::End();
    Graphics::DrawMeshNow(*mesh, Vector3{2, 2, 0}, Quaternion::identity());
  }
};

DrawList Captured(const Picture& picture, float x = 0, Color colour = Color::white()) {
  DrawList list;
  list.BeginCapture();
  picture.Draw(x, colour);
  list.EndCapture();
  return list;
}

TEST_F(HeadlessTest, TwoListsDifferWhenWhatTheyWouldDrawDiffers) {
  Picture picture;
  const DrawList before = Captured(picture);
  EXPECT_EQ(before.size(), 2u) << "the batch and the mesh, held back";
  EXPECT_TRUE(Captured(picture) == before) << "the same draws";

  struct Case {
    const char* what;
    std::function<DrawList(Picture&)> change;
  };
  const Case cases[] = {
      {"a vertex moved", [](Picture& p) { return Captured(p, 0.5f); }},
      {"a vertex colour", [](Picture& p) { return Captured(p, 0, Color(1, 0, 0)); }},
      {"the material's colour", [](Picture& p) {
         p.material.SetColor(Color(0.5f, 0.5f, 0.5f, 1));
         return Captured(p);
       }},
      {"the texture's pixels", [](Picture& p) {
         // The texture object stays the same and only its contents change, so comparing pointers
         // alone would not tell the lists apart.
         p.texture->SetPixel(0, 0, Color::black());
         p.texture->Apply();
         return Captured(p);
       }},
      {"the texture's sampling", [](Picture& p) {
         p.texture->filterMode = FilterMode::Point;
         return Captured(p);
       }},
      {"another texture", [](Picture& p) {
         // Same size and made the same way as the texture it replaces: what differs is which
         // texture is bound.
         p.material.mainTexture = std::make_shared<Texture2D>(2, 2);
         return Captured(p);
       }},
      {"the mesh's triangles", [](Picture& p) {
         // Only texture coordinates are set; positions and indices stay as the constructor left
         // them.
         p.mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}});
         return Captured(p);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture changed;
    // Captured before the change runs: the change alters the very objects this list was recorded
    // from, so the list has to remember their earlier state to compare unequal.
    const DrawList reference = Captured(changed);
    EXPECT_FALSE(c.change(changed) == reference);
  }

  // A render target bound since may hold other pixels.
  auto target = std::make_shared<RenderTexture>(2, 2);
  picture.material.mainTexture = target;
  const DrawList sampling = Captured(picture);
  EXPECT_TRUE(Captured(picture) == sampling);
  // Nothing is drawn between binding and unbinding, so the binding alone must make the next
  // capture unequal.
  RenderTexture::SetActive(target.get());
  RenderTexture::SetActive(nullptr);
  EXPECT_FALSE(Captured(picture) == sampling);
}

TEST_F(HeadlessTest, AReplayedListDrawsWhatTheCaptureWouldHaveDrawnAndNothingDrawsWhileCapturing) {
  PixelCamera(Color::black());
  auto red = SolidTexture(1, 1, Color(1, 0, 0));
  Material material(Shader::Find("Sprites/Default"));
  material.mainTexture = red;
  auto quad = [&] {
    material.SetPass(0);
    GL::Begin(GL::QUADS);
    // LoadOrtho's view spans 0 to 1, so these corners cover the whole target, including the pixel
    // read back: index 5 at 4 pixels a row is (1, 1).
    for (Vector3 p : {Vector3{-1, -1, 0}, Vector3{1, -1, 0}, Vector3{1, 1, 0}, Vector3{-1, 1, 0}}) GL::Vertex(p);
    GL::End();
  };
  auto target = std::make_shared<RenderTexture>(4, 4);
  RenderTexture::SetActive(target.get());
  GL::Clear(false, true, Color::black());
  GL::LoadOrtho();
  DrawList list;
  list.BeginCapture();
  quad();
  list.EndCapture();
  EXPECT_EQ(target->ReadColors()[5], Color::black()) << "held back, not drawn";
  list.Replay();
  EXPECT_EQ(target->ReadColors()[5], Color(1, 0, 0, 1));
  RenderTexture::SetActive(nullptr);
}

// Replayed within a rectangle (under a scissor to it), a list gives the rectangle's pixels the
// whole replay gives them, and leaves out the primitives that lie apart from it: here a triangle
// whose corners all lie outside the rectangle but which covers it is kept, blended under a quad
// inside it, while a quad well apart is not drawn even without the scissor.
TEST_F(HeadlessTest, AListReplayedWithinARectangleDrawsThereWhatTheWholeReplayDraws) {
  PixelCamera(Color::black());
  Material material(Shader::Find("Sprites/Default"));
  material.mainTexture = SolidTexture(1, 1, Color::white());
  auto shape = [&](int mode, Color colour, std::initializer_list<Vector3> corners) {
    material.SetPass(0);
    GL::Begin(mode);
    GL::Color(colour);
    for (Vector3 p : corners) GL::Vertex(p);
    GL::End();
  };
  constexpr int kSide = 16;
  // With 16 pixels a side, 4 to 8 is 0.25 to 0.5 in the shapes' coordinates.
  const DrawList::PixelRect rect{4, 4, 8, 8};
  DrawList list;
  list.BeginCapture();
  // Set inside the capture, because replayed() loads no projection of its own.
  GL::LoadOrtho();
  // One batch with two triangles: a small one in the top right corner, from pixel 14.4 on, and a
  // large one whose long edge, x + y = 2, just touches (1, 1), so it covers the whole target.
  shape(GL::TRIANGLES, Color(0, 0, 1, 0.5f),
        {{0.9f, 0.9f, 0}, {1, 0.9f, 0}, {1, 1, 0}, {-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}});
  shape(GL::QUADS, Color(1, 0, 0, 0.5f), {{0.3f, 0.3f, 0}, {0.45f, 0.3f, 0}, {0.45f, 0.45f, 0}, {0.3f, 0.45f, 0}});
  // Spans x 12.8 to 15.2 and y 1.6 to 4.8: its rows overlap the rectangle's, so only x sets it
  // apart.
  shape(GL::QUADS, Color(0, 1, 0, 1), {{0.8f, 0.1f, 0}, {0.95f, 0.1f, 0}, {0.95f, 0.3f, 0}, {0.8f, 0.3f, 0}});
  list.EndCapture();
  auto replayed = [&](bool within, bool scissor) {
    auto target = std::make_shared<RenderTexture>(kSide, kSide);
    RenderTexture::SetActive(target.get());
    // Cleared before the scissor is set, so that pixels outside the rectangle start black in every
    // variant and whole images can be compared.
    GL::Clear(false, true, Color::black());
    if (scissor) draw::BeginScissor(rect.x0, rect.y0, rect.x1, rect.y1);
    if (within)
      list.ReplayWithin(rect, kSide, kSide);
    else
      list.Replay();
    draw::EndScissor();
    std::vector<Color> pixels = target->ReadColors();
    RenderTexture::SetActive(nullptr);
    return pixels;
  };
  EXPECT_EQ(replayed(true, true), replayed(false, true));
  const std::vector<Color> unclipped = replayed(true, false);
  const std::vector<Color> whole = replayed(false, false);
  const int apart = 3 * kSide + 14;  // under the green quad, far from the rectangle
  EXPECT_EQ(whole[apart], Color(0, 1, 0, 1));
  // The blue triangle adds no green, so any green here could only come from the quad.
  EXPECT_EQ(unclipped[apart].g, 0) << "a quad apart from the rectangle is not drawn";
  const int inside = 5 * kSide + 5;
  EXPECT_EQ(unclipped[inside], whole[inside]);
  // Half blue over black gives 0.5, and the half-opaque red quad over it leaves 0.25; without the
  // triangle it would be 0.
  EXPECT_GT(whole[inside].b, 0.1f) << "the covering triangle lies under the red quad";
}

}  // namespace
}  // namespace render_test
