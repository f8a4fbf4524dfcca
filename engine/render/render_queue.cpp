/*
 * Collects what one camera draws, sorts it and issues the draw calls. Begin sets the matrices and
 * the clear colour, the Add methods fill items through Push, and Draw walks them in order, joining
 * neighbouring quads into batches and drawing each mesh on its own. Items hold plain pointers to
 * materials and meshes, which must stay alive until Draw has finished.
 */
#include "engine/render/render_queue.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/draw_pass.h"
#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layer.h"

namespace engine {

void RenderQueue::Begin(const Matrix4x4& worldToCamera, const Matrix4x4& viewProjection, const Color* clearedTo) {
  worldToCamera_ = worldToCamera;
  viewProjection_ = viewProjection;
  cleared_ = clearedTo != nullptr;
  if (clearedTo) clearColour_ = *clearedTo;
  count_ = 0;
}

const Material* RenderQueue::FirstOverClear(const Item& first) const {
  const Material* material = first.material;
  material->firstOverClearFrame = Graphics::renderFrameIndex();
  material->firstOverClearColour = clearColour_;
  const Material* standIn = material->overClearStandIn.get();
  return first.mesh && standIn && material->overClearColour == clearColour_ ? standIn : material;
}

RenderQueue::Item& RenderQueue::Push(int group, int layerValue, int order, Vector3 worldCenter,
                                     const Material* material) {
  // Slots are reused from round to round, so every field Draw depends on must be set again. Use
  // the returned reference before the next Push, which may grow items_.
  if (count_ == items_.size()) items_.emplace_back();
  Item& it = items_[count_];
  it.group = group;
  it.layerValue = layerValue;
  it.order = order;
  it.distance = worldToCamera_.MultiplyPoint3x4(worldCenter).z;
  it.sequence = static_cast<unsigned>(count_++);
  it.material = material;
  it.texture.reset();
  // Draw tells a quad from a mesh by this null.
  it.mesh = nullptr;
  return it;
}

void RenderQueue::AddQuad(const Renderer& r, const Material* material, std::shared_ptr<Texture> texture,
                          const Vertex (&quad)[4]) {
  // Corners 0 and 2 are taken as opposite: (0, 0) and (2, 4) give the centre (1, 2).
  Vector3 center = (quad[0].position + quad[2].position) * 0.5f;
  Item& it = Push(0, SortingLayers::GetLayerValueFromID(r.sortingLayerID()), r.sortingOrder, center, material);
  it.texture = std::move(texture);
  std::copy(std::begin(quad), std::end(quad), it.quad);
}

void RenderQueue::AddMesh(const Renderer& r, const Material* material, Mesh* mesh, const Matrix4x4& model) {
  Item& it = Push(0, SortingLayers::GetLayerValueFromID(r.sortingLayerID()), r.sortingOrder, r.bounds().center,
                  material);
  it.mesh = mesh;
  it.model = model;
}

void RenderQueue::AddLooseMesh(const Material* material, Mesh* mesh, const Matrix4x4& model) {
  // Group 1 sorts after all renderer items and keeps submission order, so the layer and order
  // passed as 0 are not compared.
  Item& it = Push(1, 0, 0, model.MultiplyPoint3x4(mesh->bounds().center), material);
  it.mesh = mesh;
  it.model = model;
}

void RenderQueue::FlushQuads() {
  if (batchKey_ && !batch_.empty()) {
    static PassState pass;
    PassState::Capture(*batchKey_->material, pass, &batchKey_->texture);
    draw::Stream(pass, viewProjection_, GL::QUADS, batch_.data(), batch_.size());
  }
  batch_.clear();
  batchKey_ = nullptr;
}

void RenderQueue::Draw() {
  sorted_.clear();
  for (std::size_t i = 0; i < count_; ++i) sorted_.push_back(&items_[i]);
  std::sort(sorted_.begin(), sorted_.end(), [](const Item* a, const Item* b) {
    if (a->group != b->group) return a->group < b->group;
    if (a->group == 1) return a->sequence < b->sequence;
    if (a->layerValue != b->layerValue) return a->layerValue < b->layerValue;
    if (a->order != b->order) return a->order < b->order;
    if (a->distance != b->distance) return a->distance > b->distance;  // farther first
    // std::sort does not keep equal items in order; the sequence makes ties come out the same each
    // frame.
    return a->sequence < b->sequence;
  });
  const Item* first = cleared_ && !sorted_.empty() ? sorted_.front() : nullptr;
  const Material* firstMaterial = first ? FirstOverClear(*first) : nullptr;
  for (const Item* it : sorted_) {
    if (it->mesh) {
      // Quads gathered so far sort before this mesh, so they must reach the target first.
      FlushQuads();
      static PassState pass;
      PassState::Capture(it == first ? *firstMaterial : *it->material, pass);
      draw::MeshNow(pass, viewProjection_ * it->model, *it->mesh);
      continue;
    }
    // Only neighbours are joined, because merging across others would break the sorted order: with
    // one material, textures A, A, B, A make three draws.
    if (batchKey_ && (batchKey_->material != it->material || batchKey_->texture != it->texture)) FlushQuads();
    batchKey_ = it;
    batch_.insert(batch_.end(), std::begin(it->quad), std::end(it->quad));
  }
  FlushQuads();
  count_ = 0;
}

}  // namespace engine
