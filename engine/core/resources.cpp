/*
 * Turns relative resource paths into files below one root folder and reads them as text or JSON.
 * Look-ups go through FindFile, which checks the path and where links lead but stays silent; its
 * callers decide what to log, so Resolve reports a missing file and Find does not. LoadJson builds
 * on LoadText, which builds on Resolve. The root and the list of unload steps are static state
 * without a lock.
 */
#include "engine/core/resources.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/debug.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path& Root() {
  static fs::path root = "assets";
  return root;
}

std::vector<std::function<void()>>& Caches() {
  static std::vector<std::function<void()>> caches;
  return caches;
}
}  // namespace

// Steps are not taken out again, so whatever one captures must live as long as UnloadAll may be
// called.
void Resources::AddCache(std::function<void()> unload) { Caches().push_back(std::move(unload)); }

void Resources::UnloadAll() {
  for (auto& unload : Caches()) unload();
}

void Resources::SetRoot(const fs::path& root) {
  UnloadAll();  // what was loaded came from the old tree
  Root() = root;
}
const fs::path& Resources::root() { return Root(); }

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  fs::path p(path);
  // On Windows "C:a" and "/a" are not absolute, yet joining either to the root would discard it,
  // hence the two extra tests.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Whole segments are compared: "a..b" passes, while "a/../b" is refused even though it would end
  // inside the root.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

namespace {
enum class Lookup { Found, Missing, Refused };

// The file for a resource path, trying each extension in turn; never logs.
Lookup FindFile(std::string_view path, std::initializer_list<std::string_view> extensions, fs::path& out) {
  if (!Resources::IsSafePath(path)) return Lookup::Refused;
  std::error_code ec;
  fs::path rootDir = fs::weakly_canonical(Root(), ec);
  for (std::string_view ext : extensions) {
    // The extension is appended, not swapped in, so "level1.2" with ".json" gives "level1.2.json".
    fs::path candidate = Root() / (std::string(path) + std::string(ext));
    if (!fs::is_regular_file(candidate, ec)) continue;
    // A link inside the tree must not lead out of it.
    fs::path real = fs::weakly_canonical(candidate, ec);
    auto rel = real.lexically_relative(rootDir);
    // With the root at /data/assets, a link to /data/other/a.png gives "../other/a.png" and is
    // refused at once, without trying the remaining extensions.
    if (ec || rel.empty() || *rel.begin() == "..") return Lookup::Refused;
    out = candidate;
    return Lookup::Found;
  }
  return Lookup::Missing;
}

void LogRefused(std::string_view path) { Debug::LogError("Resources: refused path '" + std::string(path) + "'"); }
}  // namespace

std::optional<fs::path> Resources::Resolve(std::string_view path, std::initializer_list<std::string_view> extensions) {
  fs::path file;
  switch (FindFile(path, extensions, file)) {
    case Lookup::Found:
      return file;
    case Lookup::Refused:
      LogRefused(path);
      return std::nullopt;
    case Lookup::Missing:
      break;
  }
  Debug::LogError("Resources: not found '" + std::string(path) + "'");
  return std::nullopt;
}

std::optional<fs::path> Resources::Find(std::string_view path, std::initializer_list<std::string_view> extensions) {
  fs::path file;
  Lookup result = FindFile(path, extensions, file);
  if (result == Lookup::Refused) LogRefused(path);
  if (result != Lookup::Found) return std::nullopt;
  return file;
}

std::vector<std::string> Resources::ListFolder(std::string_view folder, std::string_view extension) {
  std::vector<std::string> paths;
  // An empty folder means the whole root; IsSafePath refuses empty paths, so it is let through
  // here.
  if (!folder.empty() && !IsSafePath(folder)) {
    LogRefused(folder);
    return paths;
  }
  std::error_code ec;
  fs::path dir = Root() / fs::path(folder);
  if (!fs::is_directory(dir, ec)) return paths;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != extension) continue;
    fs::path relative = it->path().lexically_relative(Root());
    relative.replace_extension();
    std::string path = relative.generic_string();
    // A link inside the tree must not lead out of it.
    fs::path file;
    if (FindFile(path, {extension}, file) == Lookup::Found) paths.push_back(std::move(path));
  }
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto file = Resolve(path, {"", ".json", ".txt"});
  if (!file) return std::nullopt;
  std::string why;
  auto text = ReadAllText(*file, kMaxReadBytes, &why);
  if (!text) Debug::LogError("Resources: '" + file->string() + "' " + why);
  return text;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
  auto text = LoadText(path);
  if (!text) return std::nullopt;
  // With exceptions off, bad input comes back as a discarded value. The text "null" is valid and
  // gives a JSON null, not nullopt.
  auto parsed = nlohmann::json::parse(*text, nullptr, false);
  if (parsed.is_discarded()) {
    Debug::LogError("Resources: '" + std::string(path) + "' is not valid JSON");
    return std::nullopt;
  }
  return parsed;
}

}  // namespace engine
