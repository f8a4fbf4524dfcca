#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"

namespace engine {

class Shader;
class Texture;

// A shader with its property values. Owned through std::shared_ptr; a copy is a new material
// with the same shader, texture and colours.
class Material : public Object {
 public:
  // A material without a shader draws nothing (SetPass returns false).
  explicit Material(const Shader* shader);
  Material(const Material& other) = default;
  Material& operator=(const Material&) = delete;

  const Shader* shader = nullptr;
  // "_MainTex"; none samples as opaque white.
  std::shared_ptr<Texture> mainTexture;

  // Drawn in this material's place by a camera's queue when a mesh with this material is the
  // first thing the camera draws after clearing its target to `overClearColour`: a material
  // that writes, without reading the target, what this one leaves over that colour.
  std::shared_ptr<Material> overClearStandIn;
  Color overClearColour;
  // The render frame (Graphics::renderFrameIndex) in which a camera last drew this material
  // first after clearing its target to a solid colour (itself or its stand-in), and that colour.
  mutable int firstOverClearFrame = -1;
  mutable Color firstOverClearColour;

  // Colour properties by name; an unset one reads as the shader's default.
  void SetColor(std::string_view property, const Color& value);
  Color GetColor(std::string_view property) const;
  // A colour property resolved once (it is added with its default value when unset): passes
  // that set it per draw keep the slot and skip the look-up by name. Slots stay valid for the
  // material's life.
  int ColorSlot(std::string_view property);
  void SetColorAt(int slot, const Color& value) { colors_[static_cast<std::size_t>(slot)].second = value; }
  bool HasProperty(std::string_view property) const;
  // "_Color".
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& value) { SetColor("_Color", value); }
  // Only "_MainTex" is a texture property.
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;

  // Makes this material's current values the pass of the next immediate-mode batches and of
  // Graphics::DrawMeshNow. Later changes to the material do not affect it until SetPass is
  // called again. Only pass 0 exists; false for any other or without a shader.
  bool SetPass(int pass) const;

  // "_Color" and "_TintColor" as a pass reads them (engine-internal). Their slots are looked up
  // by name only after a colour property was added or the shader changed, not at every SetPass.
  struct PassColors {
    Color color;
    Color tint;
  };
  PassColors passColors() const;

 private:
  struct PassSlots {
    bool known = false;
    const Shader* shader = nullptr;
    int color = -1, tint = -1;  // slots in colors_, -1 while unset
    PassColors defaults;        // the shader's values for unset ones
  };
  std::vector<std::pair<std::string, Color>> colors_;
  mutable PassSlots passSlots_;
};

}  // namespace engine
