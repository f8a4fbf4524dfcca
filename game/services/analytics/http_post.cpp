/*
 * Sends one batch over plain HTTP/1.1 on a POSIX socket, with no TLS and no redirects.
 * ParseHttpUrl splits and checks the URL; HttpPost then connects, sends the whole request and
 * reads the status line, stopping at the first step that returns a failure text. The socket is
 * non-blocking, so each step waits in poll, and timeoutMs limits each of those waits rather than
 * the post as a whole.
 */
#include "game/services/analytics/http_post.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

bool IsHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }
bool IsPathChar(char c) { return static_cast<unsigned char>(c) > 0x20 && c != 0x7f; }

// Closes the socket whichever way a post ends.
struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
};

// True also when poll reports an error or hang-up, so that the caller's next socket call picks up
// the real reason. An interrupted poll starts again with the full limit.
bool WaitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  int r;
  do r = ::poll(&p, 1, timeoutMs);
  while (r < 0 && errno == EINTR);
  return r > 0;
}

// Connects to the first address that answers within the time limit.
std::optional<std::string> Connect(Socket& s, const HttpUrl& url, int timeoutMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::string port = std::to_string(url.port);
  if (int rc = ::getaddrinfo(url.host.c_str(), port.c_str(), &hints, &found); rc != 0)
    return std::string("cannot resolve ") + url.host + ": " + ::gai_strerror(rc);
  std::string failure = "cannot connect to " + url.host + ":" + port;
  for (addrinfo* a = found; a; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
    int err = rc == 0 ? 0 : errno;
    // A non-blocking connect normally answers EINPROGRESS. The socket turns writable once the
    // attempt is settled either way, and SO_ERROR then holds 0 or the error.
    if (err == EINPROGRESS && WaitFor(fd, POLLOUT, timeoutMs)) {
      socklen_t len = sizeof err;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    } else if (err == EINPROGRESS) {
      err = ETIMEDOUT;
    }
    if (err == 0) {
      // From here Socket owns the descriptor; those that failed are closed in the loop.
      s.fd = fd;
      break;
    }
    failure += std::string(": ") + std::strerror(err);
    ::close(fd);
  }
  ::freeaddrinfo(found);
  if (s.fd < 0) return failure;
  return std::nullopt;
}

std::optional<std::string> SendAll(const Socket& s, std::string_view data, int timeoutMs) {
  while (!data.empty()) {
    if (!WaitFor(s.fd, POLLOUT, timeoutMs)) return std::string("timed out sending");
    // MSG_NOSIGNAL turns a connection closed by the peer into an EPIPE error instead of a signal
    // that would end the process. send may take only part of the data; the rest goes round again.
    ssize_t n = ::send(s.fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return std::string("send failed: ") + std::strerror(errno);
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

// Reads up to the end of the status line and checks for a 2xx code.
std::optional<std::string> ReadStatus(const Socket& s, int timeoutMs) {
  std::string head;
  char buf[512];
  while (head.find("\r\n") == std::string::npos && head.size() < 4096) {
    if (!WaitFor(s.fd, POLLIN, timeoutMs)) return std::string("timed out waiting for the answer");
    ssize_t n = ::recv(s.fd, buf, sizeof buf, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // A close or an error ends the reading; whatever came so far is still examined.
    if (n <= 0) break;
    head.append(buf, static_cast<std::size_t>(n));
  }
  std::string_view line(head);
  line = line.substr(0, line.find("\r\n"));
  int code = 0;
  // In "HTTP/1.1 204 No Content" the code is characters 9 to 11, hence the minimum of 12. A code
  // that cannot be read stays 0.
  if (line.starts_with("HTTP/1.") && line.size() >= 12)
    std::from_chars(line.data() + 9, line.data() + 12, code);
  if (code >= 200 && code < 300) return std::nullopt;
  if (code == 0) return std::string("no HTTP answer");
  return "HTTP " + std::to_string(code);
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(std::string_view url) {
  constexpr std::string_view scheme = "http://";
  if (!url.starts_with(scheme)) return std::nullopt;
  url.remove_prefix(scheme.size());
  HttpUrl out;
  std::size_t slash = url.find('/');
  // With "host:8080/in" left, the authority is "host:8080" and the path "/in". Without a slash,
  // substr takes the whole rest and the path keeps its default.
  std::string_view authority = url.substr(0, slash);
  if (slash != std::string_view::npos) out.path = std::string(url.substr(slash));
  std::size_t colon = authority.find(':');
  std::string_view host = authority.substr(0, colon);
  if (host.empty() || host.size() > 253) return std::nullopt;
  // Brackets and '@' are not host characters, so IPv6 literals and user names are refused.
  for (char c : host)
    if (!IsHostChar(c)) return std::nullopt;
  out.host = std::string(host);
  if (colon != std::string_view::npos) {
    std::string_view port = authority.substr(colon + 1);
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), out.port);
    // from_chars stops at the first character that is not a digit, so "80a" is caught by the check
    // on end.
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || out.port < 1 || out.port > 65535)
      return std::nullopt;
  }
  for (char c : out.path)
    if (!IsPathChar(c)) return std::nullopt;
  return out;
}

std::optional<std::string> HttpPost(const HttpUrl& url, std::string_view contentType, std::string_view body,
                                    int timeoutMs) {
  Socket s;
  if (auto failure = Connect(s, url, timeoutMs)) return failure;
  // ParseHttpUrl lets no CR or LF into host or path, so neither can break a header line;
  // contentType goes in as given.
  std::string request = "POST " + url.path + " HTTP/1.1\r\nHost: " + url.host + ":" + std::to_string(url.port) +
                        "\r\nContent-Type: " + std::string(contentType) +
                        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  request += body;
  if (auto failure = SendAll(s, request, timeoutMs)) return failure;
  return ReadStatus(s, timeoutMs);
}
