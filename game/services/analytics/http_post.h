#pragma once
#include <atomic>
#include <optional>
#include <string>
#include <string_view>

// Posting analytics batches to a collector over HTTP or HTTPS, through libcurl: proxies from
// the usual environment variables (http_proxy, https_proxy, no_proxy), redirects followed,
// TLS peers verified.

// Why the URL cannot be an endpoint, or none when it can: an absolute http:// or https://
// URL with a host, without credentials (they would sit in the environment in the clear) and
// without spaces or control characters.
std::optional<std::string> CheckEndpointUrl(std::string_view url);

// One connection to a collector at a time; blocks, so it lives on a worker thread.
class HttpPoster {
 public:
  HttpPoster();
  ~HttpPoster();
  HttpPoster(const HttpPoster&) = delete;
  HttpPoster& operator=(const HttpPoster&) = delete;

  // Posts `body` and waits for the answer, all within `timeoutMs`. Returns none on a 2xx
  // answer, otherwise what went wrong.
  std::optional<std::string> Post(const std::string& url, std::string_view contentType, std::string_view body,
                                  int timeoutMs);
  // From any thread: the post under way gives up at once, and so does every later one.
  void Abort();

  static constexpr long kMaxRedirects = 5;

 private:
  void* multi_;  // the libcurl multi handle, woken by Abort
  std::atomic<bool> aborted_{false};
};
