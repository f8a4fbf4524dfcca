#pragma once
#include "lighting/geometry/vector2d.h"

class LightingBuffer2D;

// The last pass of a buffer redraw: multiplies the light's sprite over the shadows. A turned
// light is drawn as its turned sprite plus four black bands that cover the rest of the square.
class LightingSourceTexture {
 public:
  static void Draw(LightingBuffer2D& buffer);

  // The sprite as the multiply would leave it over white, replacing the pixels it lands on:
  // the light sprite of a redraw whose plan lays it down before the shadows
  // (LightingBufferPlan::Sprite).
  static void DrawFirst(LightingBuffer2D& buffer);

  // Scratch of the turned light: the sprite square's corners, the push vectors, the bands.
  static inline Vector2D p0, p1, p2, p3;
  static inline Vector2D z0, z1, z2, z3, z4, z5;
  static inline Vector2D up0, up1, up2, up3;
  static inline Vector2D down0, down1, down2, down3;
  static inline Vector2D left0, left1, left2, left3;
  static inline Vector2D right0, right1, right2, right3;
  static inline Vector2D size;
  static inline Vector2D zero;

 private:
  static void DrawRotated(LightingBuffer2D& buffer, float z);
};
