/*
 * Triangulates the area between closed rings by handing their edges to CGAL as constraints and
 * then deciding which faces lie inside. InsertRing feeds the edges, MarkNesting labels faces with
 * their ring depth, and Triangulate writes out the faces of odd depth. Vertices are numbered when
 * a kept face first uses them, so points that serve only discarded faces never reach the output.
 */
#include "lighting/geometry/constrained_delaunay.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <deque>

namespace {

struct FaceInfo {
  int nesting = -1;  // rings crossed to reach the face from outside; -1 = not reached yet
  // Depth 1 is inside an outline, 2 in its hole, 3 on an island in that hole; -1 % 2 is -1, so a
  // face not reached stays out.
  bool InDomain() const { return nesting % 2 == 1; }
};

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<int, Kernel>;
using FaceBase = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel,
                                                            CGAL::Constrained_triangulation_face_base_2<Kernel>>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Exact predicates with inexact constructions: crossing constraints are split, not refused.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

void InsertRing(Cdt& cdt, const Vector2DList& ring) {
  if (ring.size() < 2) return;
  const Vector2D* prev = ring.back().get();
  for (const auto& p : ring) {
    // A repeated point would make a zero-length constraint, so it is skipped.
    if (prev->x != p->x || prev->y != p->y)
      cdt.insert_constraint(Kernel::Point_2(prev->x, prev->y), Kernel::Point_2(p->x, p->y));
    prev = p.get();
  }
}

// Flood fill from the infinite face: crossing a constrained edge enters one ring deeper.
void MarkNesting(Cdt& cdt) {
  std::deque<std::pair<Cdt::Face_handle, int>> border{{cdt.infinite_face(), 0}};
  while (!border.empty()) {
    auto [start, level] = border.front();
    border.pop_front();
    // Several border edges can lead to the same face; the queue serves lower levels first, so the
    // first label is the smallest depth.
    if (start->info().nesting != -1) continue;
    std::deque<Cdt::Face_handle> queue{start};
    start->info().nesting = level;
    while (!queue.empty()) {
      Cdt::Face_handle face = queue.front();
      queue.pop_front();
      for (int i = 0; i < 3; ++i) {
        Cdt::Face_handle next = face->neighbor(i);
        if (next->info().nesting != -1) continue;
        if (cdt.is_constrained(Cdt::Edge(face, i))) {
          border.emplace_back(next, level + 1);
        } else {
          next->info().nesting = level;
          queue.push_back(next);
        }
      }
    }
  }
}

int VertexIndex(Cdt::Vertex_handle v, std::vector<Vector2D>& vertices) {
  if (v->info() < 0) {
    v->info() = static_cast<int>(vertices.size());
    vertices.emplace_back(v->point().x(), v->point().y());
  }
  return v->info();
}

void Triangulate(const std::vector<const Vector2DList*>& rings, std::vector<Vector2D>& vertices,
                 std::vector<int>& triangles) {
  Cdt cdt;
  for (const Vector2DList* ring : rings) InsertRing(cdt, *ring);
  // With no points, or all of them on one line, there are no finite faces; the call still succeeds
  // and adds nothing.
  if (cdt.dimension() < 2) return;
  // Crossing constraints create vertices of their own, so the reset has to wait until all rings
  // are in.
  for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) v->info() = -1;
  MarkNesting(cdt);
  for (auto face = cdt.finite_faces_begin(); face != cdt.finite_faces_end(); ++face) {
    if (!face->info().InDomain()) continue;
    for (int i = 0; i < 3; ++i) triangles.push_back(VertexIndex(face->vertex(i), vertices));
  }
}

}  // namespace

bool ConstrainedDelaunayTriangulate(const std::vector<const Vector2DList*>& rings,
                                    std::vector<Vector2D>& vertices, std::vector<int>& triangles) {
  try {
    Triangulate(rings, vertices, triangles);
    return true;
  } catch (const std::exception&) {
    // This also drops whatever the caller already had in the two lists.
    vertices.clear();
    triangles.clear();
    return false;
  }
}
