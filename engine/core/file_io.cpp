#include "engine/core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/platform/storage.h"

namespace engine {

namespace {

void Say(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

std::string Reason(int error) { return std::string("(") + std::strerror(error) + ")"; }

// Closes a descriptor on every path out.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Opens for reading or appending without blocking and checks that a regular file was opened.
int OpenRegular(const std::filesystem::path& file, int flags, std::string* why) {
  const int fd = ::open(file.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT) Say(why, "cannot be read (no such file)");
    else if (error == ELOOP) Say(why, "is a symbolic link and is not followed");
    else if (error == EISDIR) Say(why, "is a folder");
    else if (error == ENXIO) Say(why, "is not a regular file");
    else Say(why, "cannot be opened " + Reason(error));
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    Say(why, S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file");
    return -1;
  }
  return fd;
}

// Reads at most `maxBytes`; a longer file is refused (`whole`) or cut there.
std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes, bool whole, std::string* why) {
  Descriptor d{OpenRegular(file, O_RDONLY, why)};
  if (d.fd < 0) return std::nullopt;
  struct stat info {};
  ::fstat(d.fd, &info);
  std::string text;
  // The reported size is a hint for the first allocation only; the cap bounds what is read.
  const std::size_t hint = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  text.reserve(std::min(hint, maxBytes) + 1);
  char chunk[65536];
  while (text.size() < maxBytes + (whole ? 1 : 0)) {
    const std::size_t want = std::min(sizeof chunk, maxBytes + 1 - text.size());
    const ssize_t n = ::read(d.fd, chunk, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Say(why, "cannot be read " + Reason(errno));
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  if (text.size() <= maxBytes) return text;
  if (!whole) {
    text.resize(maxBytes);
    return text;
  }
  Say(why, "is larger than " + std::to_string(maxBytes) + " bytes");
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadAllText(const std::filesystem::path& file, std::size_t maxBytes, std::string* why) {
  return Read(file, maxBytes, true, why);
}

std::optional<std::string> ReadFileStart(const std::filesystem::path& file, std::size_t maxBytes, std::string* why) {
  return Read(file, maxBytes, false, why);
}

bool IsSymbolicLink(const std::filesystem::path& file) {
  struct stat info {};
  return ::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool WriteAllTextAtomic(const std::filesystem::path& file, std::string_view text, std::string* why) {
  static std::atomic<unsigned> serial{0};
  const bool link = IsSymbolicLink(file);
  Descriptor d;
  std::filesystem::path temp;
  // A name nobody holds: a file or link already lying there is left alone and another is tried.
  for (int attempt = 0; attempt < 16 && d.fd < 0; ++attempt) {
    temp = file;
    temp += ".tmp";
    if (attempt > 0) {
      std::string suffix(1, '.');
      suffix += std::to_string(::getpid());
      suffix += '.';
      suffix += std::to_string(serial++);
      temp += suffix;
    }
    d.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (d.fd < 0 && errno != EEXIST) break;
  }
  if (d.fd < 0) {
    Say(why, "cannot be written " + Reason(errno));
    return false;
  }
  // The new file keeps the permissions of the one it replaces, and is on the disk before it
  // takes the old one's name.
  struct stat old {};
  bool ok = (link || ::stat(file.c_str(), &old) != 0 || ::fchmod(d.fd, old.st_mode & 07777) == 0) &&
            WriteAll(d.fd, text) && ::fsync(d.fd) == 0;
  ok = ::close(d.fd) == 0 && ok;
  d.fd = -1;
  // rename replaces a link by the file instead of writing where it points.
  if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
    Say(why, "cannot be written " + Reason(errno));
    ::unlink(temp.c_str());
    return false;
  }
  if (link) Say(why, "was a symbolic link; it is not written through, a file of its own takes its place");
  else Say(why, "");
  platform::PersistData();
  return true;
}

bool AppendToFile(const std::filesystem::path& file, std::string_view text, std::string* why) {
  Descriptor d{OpenRegular(file, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, why)};
  if (d.fd < 0) return false;
  bool ok = WriteAll(d.fd, text);
  ok = ::close(d.fd) == 0 && ok;
  d.fd = -1;
  if (!ok) Say(why, "cannot be written " + Reason(errno));
  return ok;
}

}  // namespace engine
