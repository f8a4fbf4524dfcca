#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

// A material made from a shader found by name, rebuilt on demand when it was lost (destroyed),
// with its main texture put back.
class LightingMaterial {
 public:
  std::string path;  // the shader name
  std::shared_ptr<engine::Texture> texture;
  std::shared_ptr<engine::Material> material;

  // A wrapper for that shader; without a material (and the error "Diziva: Shader Not Found
  // '<path>'") when no shader has that name.
  static std::shared_ptr<LightingMaterial> Load(std::string_view path);

  // The material, rebuilt first if it is missing and the shader can be found now ("Diziva:
  // Reloading Material '<path>'"); none when it still cannot.
  const std::shared_ptr<engine::Material>& Get();

  // Remembers the main texture and gives it to the material.
  void SetTexture(std::shared_ptr<engine::Texture> setTexture);
  // The same with the texture resource at a path; a missing one clears it.
  void SetTexture(std::string_view resourcePath);

 private:
  bool Usable() const;
  void Build();
  engine::Ref<engine::Material> handle_;
};
