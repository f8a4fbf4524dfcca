/*
 * Detects changes by comparing a fresh stat snapshot with the stored one. A missing, unreachable
 * or non-regular file reads as the default State, so appearing and vanishing both count as
 * differences.
 */
#include "engine/core/file_watch.h"

#include <sys/stat.h>

#include <utility>

namespace engine {

FileWatch::FileWatch(std::filesystem::path file) : file_(std::move(file)), seen_(Read(file_)) {}

bool FileWatch::Changed() {
  State now = Read(file_);
  if (now == seen_) return false;
  // Changes between two checks are reported together, once.
  seen_ = now;
  return true;
}

FileWatch::State FileWatch::Read(const std::filesystem::path& file) {
  struct stat info {};
  if (file.empty() || ::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
#if defined(__APPLE__)
  const auto& time = info.st_mtimespec;
#else
  const auto& time = info.st_mtim;
#endif
  return {true, static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec,
          static_cast<std::int64_t>(info.st_size)};
}

}  // namespace engine
