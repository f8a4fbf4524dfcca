// Draws held back in a list: what makes two lists differ, and replaying one into a target.
#include "engine/render/draw_list.h"

#include <functional>

#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "render_fixture.h"

namespace render_test {
namespace {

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
         p.texture->SetPixel(0, 0, Color::black());
         p.texture->Apply();
         return Captured(p);
       }},
      {"the texture's sampling", [](Picture& p) {
         p.texture->filterMode = FilterMode::Point;
         return Captured(p);
       }},
      {"another texture", [](Picture& p) {
         p.material.mainTexture = std::make_shared<Texture2D>(2, 2);
         return Captured(p);
       }},
      {"the mesh's triangles", [](Picture& p) {
         p.mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}});
         return Captured(p);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture changed;
    const DrawList reference = Captured(changed);
    EXPECT_FALSE(c.change(changed) == reference);
  }

  // A render target bound since may hold other pixels.
  auto target = std::make_shared<RenderTexture>(2, 2);
  picture.material.mainTexture = target;
  const DrawList sampling = Captured(picture);
  EXPECT_TRUE(Captured(picture) == sampling);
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

}  // namespace
}  // namespace render_test
