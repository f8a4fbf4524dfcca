#pragma once
#include <box2d/box2d.h>

#include <vector>

// Internal to engine/physics: outlines made safe for Box2D, which asserts (and aborts) on a
// polygon it welds down to fewer than three corners and on a chain with points too close.
namespace engine {

// The convex outline of at most b2_maxPolygonVertices points that b2PolygonShape::Set keeps
// whole: points within b2_linearSlop of a kept one are merged (Box2D's own welding distance
// is half of it), the convex hull is taken counter-clockwise, and corners within b2_linearSlop
// of the line through their neighbours are dropped. Empty when fewer than three corners remain.
std::vector<b2Vec2> Box2DHull(const std::vector<b2Vec2>& points);

// A closed outline as b2ChainShape::CreateLoop takes it: consecutive points within
// b2_linearSlop merged (the last and the first too). Empty when fewer than three remain.
std::vector<b2Vec2> Box2DLoop(const std::vector<b2Vec2>& points);

}  // namespace engine
