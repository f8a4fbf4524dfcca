#pragma once

class LightingBuffer2D;
class LightingTilemapCollider2D;

// The shadow of a map whose colliderType is Collider: its edgeColliders (open outlines) and
// polygonColliders (closed outlines), taken as world coordinates at scale (1, 1).
struct LightingBufferTilemapComponent {
  static void Shadow(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float lightSizeSquared, float z);
  static void ShadowEdge(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float lightSizeSquared, float z);
  static void ShadowPolygon(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float lightSizeSquared, float z);
};
