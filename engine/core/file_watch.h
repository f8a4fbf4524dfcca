#pragma once
#include <cstdint>
#include <filesystem>

namespace engine {

// Notices that a file changed on disk: each check is one stat (modification time and size),
// the file is never read. A file that appears, disappears or is rewritten counts as changed.
class FileWatch {
 public:
  FileWatch() = default;
  // Watches `file`, taking its present state as already seen.
  explicit FileWatch(std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }
  // True when the file's state differs from the one seen at the last check (or at the start).
  bool Changed();

 private:
  struct State {
    bool exists = false;
    std::int64_t modifiedNs = 0;  // modification time, nanoseconds since the epoch
    std::int64_t size = 0;
    bool operator==(const State&) const = default;
  };
  static State Read(const std::filesystem::path& file);

  std::filesystem::path file_;
  State seen_;
};

}  // namespace engine
