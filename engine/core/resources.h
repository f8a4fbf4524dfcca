#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/file_io.h"

namespace engine {

// Read-only assets by relative path below the assets root ("Languages/localizedText_en").
// Absolute paths, ".." segments and anything that leaves the root are refused.
class Resources {
 public:
  // Points the store at another tree; assets loaded from the old one are dropped (UnloadAll).
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& root();

  // The file for a resource path, trying each extension in turn ("" tries the path as given).
  // Refused and missing paths log an error and give none.
  static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                      std::initializer_list<std::string_view> extensions = {""});
  // The same look-up for a resource that may be absent: a missing one gives none without a
  // log line (refused paths are still reported).
  static std::optional<std::filesystem::path> Find(std::string_view path,
                                                   std::initializer_list<std::string_view> extensions = {""});
  // The resource paths (without extension) of the files with `extension` below a folder,
  // subfolders included, in path order. A missing folder gives none, a refused one an error line.
  static std::vector<std::string> ListFolder(std::string_view folder, std::string_view extension);
  // True for a path that may be resolved (relative, no "..", stays below the root); no logging.
  static bool IsSafePath(std::string_view path);

  static std::optional<std::string> LoadText(std::string_view path);
  static std::optional<nlohmann::json> LoadJson(std::string_view path);

  // Loads an asset of type T (a texture, a sprite, a sound...). Each asset type's own header
  // declares its specialisation; none (with an error line) when the resource is missing.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path);
  // Every asset of type T below a folder, in path order (see ListFolder); the asset type's
  // header declares its specialisation.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder);

  // Drops every cached asset (see ResourceCache); assets still held elsewhere live on with
  // their holders. Called at shutdown, while the devices the assets were made for are open.
  static void UnloadAll();
  // Registers the unload step of one asset cache.
  static void AddCache(std::function<void()> unload);
};

}  // namespace engine
