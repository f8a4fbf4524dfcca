/*
 * Draws a light's sprite, centred on the origin, over the buffer's square, whose half side is the
 * camera's orthographic size. For a turned light Draw hands over to DrawRotated, which reads that
 * half side from the shared static size, so Draw must set it first.
 */
#include "lighting/source/lighting_source_texture.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/graphics/lighting2d_utility.h"
#include "lighting/graphics/max2d_matrix.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/source/lighting_source_2d.h"

using Lighting2DUtility::Max2D;

namespace {
Vector2D Polar(double angle, double radius) { return {std::cos(angle) * radius, std::sin(angle) * radius}; }
}  // namespace

// Draws at angle 0 whatever the light's rotation, and dereferences light, camera and sprite
// unchecked, so the caller must have all three.
void LightingSourceTexture::DrawFirst(LightingBuffer2D& buffer) {
  static engine::Material material(engine::Shader::Find("Hidden/MultiplyOverWhite"));
  LightingSource2D& light = *buffer.lightSource;
  const float s = buffer.bufferCamera->orthographicSize;
  size = {s, s};
  material.mainTexture = light.GetSprite()->texture();
  Max2D::DrawImage2D(material, {0, 0}, size, 0, buffer.transform()->position().z, light.spriteFlipX, light.spriteFlipY);
  material.mainTexture = nullptr;  // drawn: the sprite's texture is the light's to keep
}

void LightingSourceTexture::Draw(LightingBuffer2D& buffer) {
  LightingSource2D* light = buffer.lightSource.get();
  engine::Camera* camera = buffer.bufferCamera.get();
  engine::Material* material = LightingManager2D::Get()->materials.GetMultiply();
  // DarkBeyond also returns 0 without this material, so no shadow is cut on account of a sprite
  // that is not drawn.
  if (!light || !camera || !material) return;
  const float z = buffer.transform()->position().z;
  const float s = camera->orthographicSize;
  size = {s, s};
  const auto& sprite = light->GetSprite();
  if (sprite && sprite->texture()) material->mainTexture = sprite->texture();
  // DrawRotated leaves this shared material black, so white is put back before each draw.
  material->SetColor(engine::Color::white());
  if (light->rotationEnabled)
    DrawRotated(buffer, z);
  else
    Max2D::DrawImage2D(*material, {0, 0}, size, 0, z, light->spriteFlipX, light->spriteFlipY);
}

// The turned sprite square, then four bands of width r (its half-diagonal) along its edges:
// together they cover the whole buffer square at any angle. The bands carry no texture
// coordinate of their own and take the sprite's last corner, so they show its corner colour.
void LightingSourceTexture::DrawRotated(LightingBuffer2D& buffer, float z) {
  LightingSource2D& light = *buffer.lightSource;
  engine::Material& material = *LightingManager2D::Get()->materials.GetMultiply();
  constexpr double pi = Max2DMatrix::pi;
  const float rotation = light.transform()->eulerAngles().z;
  // The corners sit 45 degrees off the axes: with size 5 and rotation 0, r is 7.07, p0 is (5, 5)
  // and p1 is (-5, 5).
  const double a = rotation * 0.017453292 + pi / 4;
  const double r = std::sqrt(size.x * size.x + size.y * size.y);

  p0 = Polar(a, r);
  p1 = Polar(a + pi / 2, r);
  p2 = Polar(a + pi, r);
  p3 = Polar(a - pi / 2, r);
  z1 = Polar(a + pi / 4, r);
  z0 = Polar(a + 3 * pi / 4, r);
  z3 = Polar(a + 5 * pi / 4, r);
  z2 = Polar(a - pi / 4, r);

  // In the same example up spans x from -12.07 to 12.07 and y from 5 to 12.07, while left lies on
  // the +x side. The buffer's corners are 7.07 from the centre, so no angle carries them past a
  // band's outer edge.
  up0 = p1 + z0, up1 = p1 + z0 + z1, up2 = p0 + z1 + z2, up3 = p0 + z2;
  down0 = p3 + z2, down1 = p3 + z2 + z3, down2 = p2 + z3 + z0, down3 = p2 + z0;
  left0 = p0 + z1, left1 = p0 + z1 + z2, left2 = p3 + z2 + z3, left3 = p3 + z3;
  right0 = p2 + z3, right1 = p2 + z3 + z0, right2 = p1 + z0 + z1, right3 = p1 + z1;

  if (!material.SetPass(0)) return;
  engine::GL::Begin(engine::GL::QUADS);
  // Goes before the bands, which reuse the texture coordinate of its last vertex.
  Max2D::DrawImage2DBatched({0, 0}, size, rotation, z, light.spriteFlipX, light.spriteFlipY);
  material.SetColor(engine::Color::black());  // captured pass: the open batch keeps its colour
  Max2DMatrix::DrawQuad(right0, right1, right2, right3, z);
  Max2DMatrix::DrawQuad(left0, left1, left2, left3, z);
  Max2DMatrix::DrawQuad(down0, down1, down2, down3, z);
  Max2DMatrix::DrawQuad(up0, up1, up2, up3, z);
  engine::GL::End();
}
