/*
 * Checks collector URLs with libcurl's own parser and posts batches through one multi handle kept
 * for the poster's life. Each post makes its own easy handle, configures it, drives it to the end
 * on the calling thread and turns the outcome into none or a text. Abort may come from another
 * thread meanwhile; the two share the aborted_ flag and the multi handle, so the poster must
 * outlive any Post still running.
 */
#include "game/services/analytics/http_post.h"

#include <curl/curl.h>

#include <mutex>

namespace {

// libcurl's global set-up, once per process, before the first handle.
void InitCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Reads the collector's answer only to throw it away.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// libcurl does not copy the header list, so it is kept here and freed only after the transfer.
struct EasyHandle {
  CURL* handle = curl_easy_init();
  curl_slist* headers = nullptr;
  ~EasyHandle() {
    curl_slist_free_all(headers);
    if (handle) curl_easy_cleanup(handle);
  }
};

struct UrlHandle {
  CURLU* url = curl_url();
  ~UrlHandle() { curl_url_cleanup(url); }
  // The part, or none when the URL lacks it.
  std::optional<std::string> Part(CURLUPart part) const {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    std::string out = text;
    curl_free(text);
    return out;
  }
};

void Configure(CURL* h, const std::string& url, std::string_view body, curl_slist* headers, int timeoutMs) {
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_POST, 1L);
  // libcurl keeps this pointer without copying, so the body must stay alive until the post ends.
  // It needs no closing NUL, since the size is given on its own.
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  // Only the web's own protocols, for the URL and for every redirect.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, HttpPoster::kMaxRedirects);
  // A moved collector gets the batch again, not an empty GET.
  curl_easy_setopt(h, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // no signals on a worker thread
  // Without a callback libcurl would write the answer to standard output.
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "Shadeball");
}

}  // namespace

std::optional<std::string> CheckEndpointUrl(std::string_view url) {
  // The cast keeps bytes above 0x7f from counting as negative and being refused. Refusing NUL here
  // also means that c_str() below cannot cut the URL short.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "it contains spaces or control characters";
  InitCurl();
  UrlHandle parsed;
  // Flags of 0 allow no guessed scheme, so "example.com/in" is refused.
  if (!parsed.url || curl_url_set(parsed.url, CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
    return "it is not an absolute URL";
  auto scheme = parsed.Part(CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https") return "it is not an http:// or https:// URL";
  auto host = parsed.Part(CURLUPART_HOST);
  if (!host || host->empty()) return "it has no host";
  if (parsed.Part(CURLUPART_USER) || parsed.Part(CURLUPART_PASSWORD)) return "it carries credentials";
  return std::nullopt;
}

HttpPoster::HttpPoster() {
  InitCurl();
  multi_ = curl_multi_init();
}

HttpPoster::~HttpPoster() { curl_multi_cleanup(static_cast<CURLM*>(multi_)); }

void HttpPoster::Abort() {
  // The flag goes first, so that a poll woken by the next call finds it set. Nothing clears it
  // again.
  aborted_ = true;
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

std::optional<std::string> HttpPoster::Post(const std::string& url, std::string_view contentType, std::string_view body,
                                            int timeoutMs) {
  CURLM* multi = static_cast<CURLM*>(multi_);
  EasyHandle easy;
  if (!multi || !easy.handle) return std::string("libcurl could not be set up");
  easy.headers = curl_slist_append(nullptr, ("Content-Type: " + std::string(contentType)).c_str());
  Configure(easy.handle, url, body, easy.headers, timeoutMs);
  curl_multi_add_handle(multi, easy.handle);
  int running = 1;
  // After an earlier Abort the loop is skipped and running stays 1, which leads to the shutdown
  // text below.
  while (running && !aborted_) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (running) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Stands when the loop ended without a finished message for this handle.
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left))
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy.handle) result = msg->data.result;
  // The easy handle must leave the multi before its destructor frees it; the multi stays for the
  // next post.
  curl_multi_remove_handle(multi, easy.handle);
  if (aborted_ && running) return std::string("given up at shutdown");
  if (result != CURLE_OK) return std::string(curl_easy_strerror(result));
  long status = 0;
  curl_easy_getinfo(easy.handle, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 200 && status < 300) return std::nullopt;
  return "HTTP " + std::to_string(status);
}
