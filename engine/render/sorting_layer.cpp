/*
 * Keeps the draw order of named layers and gives each name an id that survives reordering.
 * SetLayers rebuilds the order, while the shared registry remembers every name it has met. The
 * lookups search only the current order, so a dropped layer's id is unknown until its name
 * returns.
 */
#include "engine/render/sorting_layer.h"

#include <algorithm>

namespace engine {

namespace {
struct Registry {
  std::vector<SortingLayers::Layer> order{{"Default", 0}};
  std::vector<SortingLayers::Layer> known{{"Default", 0}};  // every name ever seen keeps its id
  int nextId = 1;
};
Registry& R() {
  static Registry r;
  return r;
}
const SortingLayers::Layer* FindById(int id) {
  for (const auto& l : R().order)
    if (l.id == id) return &l;
  return nullptr;
}
}  // namespace

void SortingLayers::SetLayers(const std::vector<std::string>& names) {
  auto& r = R();
  std::vector<Layer> order;
  auto idFor = [&r](const std::string& n) {
    for (const auto& l : r.known)
      if (l.name == n) return l.id;
    r.known.push_back({n, r.nextId});
    return r.nextId++;
  };
  if (std::find(names.begin(), names.end(), "Default") == names.end()) order.push_back({"Default", 0});
  // A repeated name keeps its first place.
  for (const auto& n : names)
    if (std::none_of(order.begin(), order.end(), [&n](const Layer& l) { return l.name == n; }))
      order.push_back({n, idFor(n)});
  r.order = std::move(order);
}

const std::vector<SortingLayers::Layer>& SortingLayers::layers() { return R().order; }

int SortingLayers::NameToID(std::string_view name) {
  for (const auto& l : R().order)
    if (l.name == name) return l.id;
  return 0;
}

std::string SortingLayers::IDToName(int id) {
  const Layer* l = FindById(id);
  return l ? l->name : std::string();
}

bool SortingLayers::IsValid(int id) { return FindById(id) != nullptr; }

int SortingLayers::GetLayerValueFromID(int id) {
  const auto& order = R().order;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i].id == id) return static_cast<int>(i);
  // Ends after one more call, because SetLayers always leaves id 0 in the order. With {"Back",
  // "Default"} an unknown id gives 1, not 0.
  return GetLayerValueFromID(0);
}

}  // namespace engine
