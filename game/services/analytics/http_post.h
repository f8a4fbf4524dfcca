#pragma once
#include <optional>
#include <string>
#include <string_view>

// A plain HTTP/1.1 POST, enough to hand analytics batches to a collector.

struct HttpUrl {
  std::string host;
  int port = 80;
  std::string path = "/";
};

// Accepts only "http://host[:port][/path]" with a host of letters, digits, '.' and '-', a
// port from 1 to 65535 and a path without spaces or control characters; none otherwise.
std::optional<HttpUrl> ParseHttpUrl(std::string_view url);

// Posts `body` and waits for the status line, each stage bounded by `timeoutMs`. Returns
// none on a 2xx answer, otherwise what went wrong. Blocks: call it off the main thread.
std::optional<std::string> HttpPost(const HttpUrl& url, std::string_view contentType, std::string_view body,
                                    int timeoutMs);
