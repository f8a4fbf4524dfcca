#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/resources.h"

namespace engine {

// The loaded assets of one type by resource path, kept for the run, so that every load of a
// path answers the same decoded copy instead of reading and decoding the file again (a scene
// loaded a second time, a copy of a persistent object that is thrown away at once). An asset
// no longer usable (destroyed) is loaded afresh; a failed load is not remembered, so a later
// one tries again. Resources::UnloadAll (and a new assets root) drops them all.
template <class T>
class ResourceCache {
 public:
  // The cached asset for `path` if `usable(asset)`, else the one `load()` makes.
  template <class Usable, class Load>
  std::shared_ptr<T> Get(std::string_view path, Usable usable, Load load) {
    if (!registered_) {
      Resources::AddCache([this] { assets_.clear(); });
      registered_ = true;
    }
    if (auto it = assets_.find(path); it != assets_.end() && usable(*it->second)) return it->second;
    std::shared_ptr<T> asset = load();
    if (asset)
      assets_.insert_or_assign(std::string(path), asset);
    else if (auto it = assets_.find(path); it != assets_.end())
      assets_.erase(it);
    return asset;
  }

 private:
  std::map<std::string, std::shared_ptr<T>, std::less<>> assets_;
  bool registered_ = false;
};

}  // namespace engine
