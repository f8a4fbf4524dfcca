#include "game/services/analytics/http_post.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// The browser's own URL parser: 0 when usable, else why not (1 not absolute, 2 not http(s),
// 3 no host, 4 credentials).
EM_JS(int, CheckUrlInBrowser, (const char* text), {
  let url;
  try { url = new URL(UTF8ToString(text)); } catch (e) { return 1; }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return 2;
  if (!url.hostname) return 3;
  if (url.username || url.password) return 4;
  return 0;
});

}  // namespace

std::optional<std::string> CheckEndpointUrl(std::string_view url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "it contains spaces or control characters";
  switch (CheckUrlInBrowser(std::string(url).c_str())) {
    case 0: return std::nullopt;
    case 1: return "it is not an absolute URL";
    case 2: return "it is not an http:// or https:// URL";
    case 3: return "it has no host";
    default: return "it carries credentials";
  }
}

// A page cannot wait for an answer: the browser's BackgroundPoster posts with fetch and is
// told of the answer later. This poster only refuses.
HttpPoster::HttpPoster() : multi_(nullptr) {}
HttpPoster::~HttpPoster() = default;
void HttpPoster::Abort() { aborted_ = true; }
std::optional<std::string> HttpPoster::Post(const std::string&, std::string_view, std::string_view, int) {
  return std::string("a page posts without waiting (fetch)");
}
