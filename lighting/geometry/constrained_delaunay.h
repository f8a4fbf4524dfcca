#pragma once
#include <vector>

#include "lighting/geometry/vector2d.h"

// Constrained Delaunay triangulation of closed rings (an outline and its holes). Areas
// enclosed by an odd number of rings are filled; crossing rings are split where they cross.
// Fills vertices and counter-clockwise index triples; the rings' coordinates must be finite.
// False (and nothing filled) when the triangulation library gave up on the input.
// Kept behind this function so the triangulation library is compiled in one place only.
bool ConstrainedDelaunayTriangulate(const std::vector<const Vector2DList*>& rings,
                                    std::vector<Vector2D>& vertices, std::vector<int>& triangles);
