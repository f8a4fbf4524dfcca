#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The ordered list of named sorting layers renderers are drawn by (earlier layers first).
// "Default" (id 0) always exists. Named SortingLayers to stay clear of the lighting
// settings' own SortingLayer record.
class SortingLayers {
 public:
  struct Layer {
    std::string name;
    int id;
  };
  // Replaces the order; names met for the first time get a new id, known names keep theirs.
  // "Default" is put first when the list leaves it out.
  static void SetLayers(const std::vector<std::string>& namesInDrawOrder);
  static const std::vector<Layer>& layers();
  // The id of a named layer; 0 ("Default") for an unknown name.
  static int NameToID(std::string_view name);
  // The name of a layer id; "" for an unknown id.
  static std::string IDToName(int id);
  static bool IsValid(int id);
  // The position of the layer in the draw order (unknown ids count as "Default").
  static int GetLayerValueFromID(int id);
};

}  // namespace engine
