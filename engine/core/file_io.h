#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reading, saving and appending for every file the program reads or keeps: maps,
// tile sets, pictures, profiles, languages, settings, input scripts, the data folder's files.
//
// A read opens the file without blocking (a named pipe or a device never stalls it), takes
// only a regular file, and reads at most `maxBytes` whatever size the file reports, so a file
// that grows while read, or a link to a device, cannot exhaust memory. On failure `why` (when
// given) says what is wrong in words that follow the file's name: "is not a regular file",
// "cannot be read (no such file)", "is larger than 33554432 bytes", "cannot be read (...)".
inline constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;
std::optional<std::string> ReadAllText(const std::filesystem::path& file, std::size_t maxBytes = kMaxReadBytes,
                                       std::string* why = nullptr);

// The first `maxBytes` of a regular file (all of a shorter one), opened the same way: for a
// picture's header.
std::optional<std::string> ReadFileStart(const std::filesystem::path& file, std::size_t maxBytes,
                                         std::string* why = nullptr);

// Saves beside the target and renames over it, so the old file survives a failed write; the new
// file keeps the permissions of the one it replaces and is synced before the rename. The
// temporary file is created new and exclusive (O_EXCL, never through a link) in the target's
// folder. A target that is a symbolic link is not written through: the link itself is
// replaced by a fresh file, and `why` says so (the save still succeeds). A save is kept for
// good at once (platform::PersistData).
bool WriteAllTextAtomic(const std::filesystem::path& file, std::string_view text, std::string* why = nullptr);

// Appends to a regular file, creating it when missing; a symbolic link, a pipe or a device is
// refused (false, `why` set) without blocking and without writing.
bool AppendToFile(const std::filesystem::path& file, std::string_view text, std::string* why = nullptr);

// Whether `file` is itself a symbolic link (not followed).
bool IsSymbolicLink(const std::filesystem::path& file);

}  // namespace engine
