/*
 * Keeps colours in a flat list searched by name, next to one texture. Entries are appended and
 * never removed or moved, which lets ColorSlot and passColors hold plain indexes into the list.
 * SetPass hands the material to GL::SetPass as the pass for later draws.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/render/gl.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

Material::Material(const Shader* s) : Object(s ? s->name : std::string()), shader(s) {}

void Material::SetColor(std::string_view property, const Color& value) {
  for (auto& [key, c] : colors_)
    if (key == property) {
      c = value;
      return;
    }
  colors_.emplace_back(std::string(property), value);
  // A property that passColors remembered as unset (slot -1) now exists. Overwriting above needs
  // no reset, since set colours are read through their slot each time.
  passSlots_.known = false;
}

Material::PassColors Material::passColors() const {
  PassSlots& s = passSlots_;
  // `shader` is a public field and can change without any call, so it is compared on each read.
  if (!s.known || s.shader != shader) {
    auto slot = [this](std::string_view property) {
      for (std::size_t i = 0; i < colors_.size(); ++i)
        if (colors_[i].first == property) return static_cast<int>(i);
      return -1;
    };
    s = {true, shader, slot("_Color"), slot("_TintColor"), GetColor("_Color"), GetColor("_TintColor")};
  }
  return {s.color >= 0 ? colors_[static_cast<std::size_t>(s.color)].second : s.defaults.color,
          s.tint >= 0 ? colors_[static_cast<std::size_t>(s.tint)].second : s.defaults.tint};
}

int Material::ColorSlot(std::string_view property) {
  for (std::size_t i = 0; i < colors_.size(); ++i)
    if (colors_[i].first == property) return static_cast<int>(i);
  // The default is copied in now, so a later change of shader no longer alters this colour.
  colors_.emplace_back(std::string(property), GetColor(property));
  passSlots_.known = false;
  return static_cast<int>(colors_.size() - 1);
}

Color Material::GetColor(std::string_view property) const {
  for (const auto& [key, c] : colors_)
    if (key == property) return c;
  return shader ? shader->DefaultColor(property) : Color::white();
}

bool Material::HasProperty(std::string_view property) const {
  return property == "_MainTex" || property == "_Color" || property == "_TintColor";
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  if (property == "_MainTex") mainTexture = std::move(texture);
  else Debug::LogWarning("Material '" + name + "': no texture property '" + std::string(property) + "'");
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  return property == "_MainTex" ? mainTexture : nullptr;
}

bool Material::SetPass(int pass) const {
  // On failure the earlier pass stays in force, so a caller that ignores false draws with that
  // one.
  if (pass != 0 || !shader) return false;
  GL::SetPass(*this);
  return true;
}

}  // namespace engine
