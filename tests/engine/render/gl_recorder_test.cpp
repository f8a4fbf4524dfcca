// The immediate-mode stream as a recorder sees it, without any GL context.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace {

using namespace engine;

TEST(GLRecorder, CapturesTriangleAndQuadBatchesVertexByVertex) {
  Material additive(Shader::Find("Legacy Shaders/Particles/Additive"));
  Material multiply(Shader::Find("Legacy Shaders/Particles/Multiply"));
  GLRecorder recorder;

  // The recorder credits a batch to the material whose pass was taken last, so SetPass has to come
  // before Begin.
  additive.SetPass(0);
  GL::PushMatrix();
  GL::MultMatrix(Matrix4x4::Translate({1, 2, 0}));
  GL::Begin(GL::TRIANGLES);
  GL::Color({0, 0, 0, 1});
  // Colour and coordinate are sticky: they apply to each following vertex until set again. The
  // second vertex below therefore repeats (0.5, 0.5, 0), and all three come out black.
  GL::TexCoord3(0.5f, 0.5f, 0);
  GL::Vertex3(0, 0, -3);
  GL::Vertex3(1, 0, -3);
  GL::TexCoord2(1, 1);
  GL::Vertex3(1, 1, -3);
  GL::End();
  GL::PopMatrix();

  multiply.SetPass(0);
  GL::Begin(GL::QUADS);  // colour and coordinate start over with each batch
  // No colour or coordinate has been given in this batch yet, so this vertex gets white and (0, 0,
  // 0), not the black and (1, 1, 0) that the triangle ended with.
  GL::Vertex3(-1, -1, 0);
  GL::TexCoord2(0, 1);
  GL::Vertex3(-1, 1, 0);
  GL::Color({1, 0, 0, 0.5f});
  GL::TexCoord2(1, 1);
  GL::Vertex3(1, 1, 0);
  GL::TexCoord2(1, 0);
  GL::Vertex3(1, -1, 0);
  GL::End();

  const auto& b = recorder.batches();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].mode, GL::TRIANGLES);
  // Materials are compared by address, so a copy with equal values would not match.
  EXPECT_EQ(b[0].material, &additive);
  // The matrix is stored beside the vertices and not applied to them: the first vertex stays (0,
  // 0, -3) instead of becoming (1, 2, -3).
  EXPECT_EQ(b[0].matrix, Matrix4x4::Translate({1, 2, 0}));
  const Color black{0, 0, 0, 1}, white{1, 1, 1, 1}, red{1, 0, 0, 0.5f};
  const std::vector<GLRecordedVertex> triangle = {
      {{0, 0, -3}, {0.5f, 0.5f, 0}, black}, {{1, 0, -3}, {0.5f, 0.5f, 0}, black}, {{1, 1, -3}, {1, 1, 0}, black}};
  EXPECT_EQ(b[0].vertices, triangle);

  EXPECT_EQ(b[1].mode, GL::QUADS);
  EXPECT_EQ(b[1].material, &multiply);
  // PopMatrix ran before this batch began, so the translation must be gone.
  EXPECT_EQ(b[1].matrix, Matrix4x4::identity());
  const std::vector<GLRecordedVertex> quad = {{{-1, -1, 0}, {0, 0, 0}, white},
                                              {{-1, 1, 0}, {0, 1, 0}, white},
                                              {{1, 1, 0}, {1, 1, 0}, red},
                                              {{1, -1, 0}, {1, 0, 0}, red}};
  EXPECT_EQ(b[1].vertices, quad);
}

// A batch of millions of vertices (a huge tile map's fill) takes no more memory than the fixed
// buffer: it is drawn in pieces of whole primitives as the buffer fills, nothing lost or split.
TEST(GLRecorder, AHugeBatchIsDrawnInPiecesOfWholePrimitives) {
  struct Case {
    int mode;
    std::size_t perPrimitive;
  };
  const std::size_t total = GL::kBatchVertices * 2 + 12 * 5;
  for (Case c : {Case{GL::TRIANGLES, 3}, Case{GL::QUADS, 4}, Case{GL::LINES, 2}}) {
    SCOPED_TRACE(c.mode);
    GLRecorder recorder;
    GL::Begin(c.mode);
    for (std::size_t i = 0; i < total; ++i) GL::Vertex3(static_cast<float>(i), 0, 0);
    GL::End();
    ASSERT_EQ(recorder.batches().size(), 3u);
    std::size_t seen = 0;
    for (const GLRecordedBatch& b : recorder.batches()) {
      EXPECT_LE(b.vertices.size(), GL::kBatchVertices);
      EXPECT_EQ(b.vertices.size() % c.perPrimitive, 0u);
      for (const GLRecordedVertex& v : b.vertices) ASSERT_EQ(v.position.x, static_cast<float>(seen++));
    }
    EXPECT_EQ(seen, total);
  }
}

TEST(GLRecorder, NewestRecorderHidesOlderOnesAndStrayCallsRecordNothing) {
  Material m(Shader::Find("Sprites/Default"));
  GLRecorder outer;
  {
    GLRecorder inner;  // the newest recorder hides the older one while it lives
    m.SetPass(0);
    GL::Vertex3(5, 5, 5);  // no batch open: ignored
    GL::End();             // nothing open: nothing recorded
    GL::Begin(GL::TRIANGLES);
    GL::Vertex3(0, 0, 0);
    GL::Begin(GL::QUADS);  // closes the open batch first
    GL::End();
    ASSERT_EQ(inner.batches().size(), 2u);
    // The Begin for the quads kept the unfinished triangle batch with its single vertex instead of
    // dropping it.
    EXPECT_EQ(inner.batches()[0].vertices.size(), 1u);
    EXPECT_EQ(inner.batches()[1].mode, GL::QUADS);
  }
  EXPECT_TRUE(outer.batches().empty());
  EXPECT_FALSE(m.SetPass(1));
}

TEST(GLRecorder, PopWithoutPushWarnsAndKeepsTheMatrix) {
  LogCapture log;
  GL::MultMatrix(Matrix4x4::Scale({2, 2, 2}));
  GL::PopMatrix();
  EXPECT_EQ(log.Count(LogType::Warning), 1);
  EXPECT_EQ(GL::modelview(), Matrix4x4::Scale({2, 2, 2}));
}

}  // namespace
