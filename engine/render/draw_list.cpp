#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/render/gl.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

DrawList::~DrawList() {
  if (capturing_) EndCapture();
}

void DrawList::BeginCapture() {
  Clear();
  capturing_ = true;
  GL::SetCapture(this);
}

void DrawList::EndCapture() {
  if (!capturing_) return;
  GL::End();  // a batch left open belongs to this list
  capturing_ = false;
  GL::SetCapture(nullptr);
}

void DrawList::Clear() {
  draws_.clear();  // the textures held are let go; the storage stays
  vertices_.clear();
}

DrawList::TextureKey DrawList::KeyOf(const Texture* texture) {
  if (!texture || texture->destroyed()) return {};
  return {texture->GetInstanceID(), texture->contentVersion(), static_cast<int>(texture->filterMode),
          static_cast<int>(texture->wrapMode)};
}

DrawList::Draw& DrawList::Open(const PassState& pass, const Matrix4x4& mvp, int mode) {
  Draw& draw = draws_.emplace_back();
  draw.pass = pass;
  draw.pass.material = nullptr;  // the material may change or go; the pass holds its values
  draw.texture = KeyOf(pass.mainTexture.get());
  draw.mvp = mvp;
  draw.mode = mode;
  draw.first = vertices_.size();
  return draw;
}

void DrawList::AddBatch(const PassState& pass, const Matrix4x4& mvp, int mode, const Vertex* vertices,
                        std::size_t count) {
  if (count == 0) return;
  Draw& draw = Open(pass, mvp, mode);
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  draw.count = count;
}

void DrawList::AddMesh(const PassState& pass, const Matrix4x4& mvp, const Mesh& mesh) {
  // The mesh's triangles as they stand now: a mesh rewritten after this draw (a shared quad
  // given new coordinates) must not change what this list draws.
  const auto& positions = mesh.vertices();
  const auto& uv = mesh.uv();
  const auto& colors = mesh.colors();
  const auto& triangles = mesh.triangles();
  if (triangles.empty()) return;
  Draw& draw = Open(pass, mvp, GL::TRIANGLES);
  for (int i : triangles) {
    const auto v = static_cast<std::size_t>(i);
    const Vector2 t = v < uv.size() ? uv[v] : Vector2{};
    vertices_.push_back({positions[v], {t.x, t.y, 0}, v < colors.size() ? colors[v] : Color::white()});
  }
  draw.count = triangles.size();
}

void DrawList::Replay() const {
  for (const Draw& draw : draws_) draw::Stream(draw.pass, draw.mvp, draw.mode, vertices_.data() + draw.first, draw.count);
}

bool DrawList::SameDraw(const Draw& a, const Draw& b) {
  return a.mode == b.mode && a.count == b.count && a.pass.shader == b.pass.shader && a.texture == b.texture &&
         a.pass.color == b.pass.color && a.pass.tint == b.pass.tint && a.pass.marks == b.pass.marks && a.mvp == b.mvp;
}

bool DrawList::operator==(const DrawList& other) const {
  if (draws_.size() != other.draws_.size() || vertices_.size() != other.vertices_.size()) return false;
  for (std::size_t i = 0; i < draws_.size(); ++i)
    if (!SameDraw(draws_[i], other.draws_[i]) || draws_[i].first != other.draws_[i].first) return false;
  return std::equal(vertices_.begin(), vertices_.end(), other.vertices_.begin());
}

}  // namespace engine
