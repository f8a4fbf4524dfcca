/*
 * Wraps a material that can be lost while the wrapper lives on. Load builds it if the shader
 * exists, Get rebuilds it when needed, and the texture kept in the wrapper is put back by Build.
 */
#include "lighting/manager/lighting_material.h"

#include "engine/core/debug.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

std::shared_ptr<LightingMaterial> LightingMaterial::Load(std::string_view path) {
  auto wrapper = std::make_shared<LightingMaterial>();
  wrapper->path = std::string(path);
  if (engine::Shader::TryFind(path))
    wrapper->Build();
  else
    engine::Debug::LogError("Diziva: Shader Not Found '" + wrapper->path + "'");
  return wrapper;
}

// The shared pointer alone stays set after the engine object is destroyed; handle_ shows that
// loss, so both are tested.
bool LightingMaterial::Usable() const { return material && handle_; }

void LightingMaterial::Build() {
  material = std::make_shared<engine::Material>(engine::Shader::TryFind(path));
  handle_ = material.get();
  if (texture) material->mainTexture = texture;
}

const std::shared_ptr<engine::Material>& LightingMaterial::Get() {
  if (!Usable()) {
    // Dropped before the shader look-up, so that a failed look-up returns none and not the lost
    // material.
    material.reset();
    if (engine::Shader::TryFind(path)) {
      engine::Debug::Log("Diziva: Reloading Material '" + path + "'");
      Build();
    }
  }
  return material;
}

void LightingMaterial::SetTexture(std::shared_ptr<engine::Texture> setTexture) {
  texture = std::move(setTexture);
  // Without a usable material the texture is only remembered, and the next Build applies it.
  if (Usable()) material->mainTexture = texture;
}

void LightingMaterial::SetTexture(std::string_view resourcePath) {
  SetTexture(engine::Resources::Load<engine::Texture2D>(resourcePath));
}
