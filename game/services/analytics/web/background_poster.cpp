#include "game/services/analytics/background_poster.h"

#include <emscripten/fetch.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>

// In the browser every batch goes out at once with fetch, which never holds up a frame; the
// answers arrive in later frames' callbacks. kMaxQueued bounds the posts under way.
namespace {

// The posters alive, each with the serial it was made with: an answer arriving after its
// poster finished (or for an older poster at the same address) is dropped.
std::unordered_map<const BackgroundPoster*, unsigned>& Alive() {
  static std::unordered_map<const BackgroundPoster*, unsigned> alive;
  return alive;
}
unsigned nextSerial = 1;

struct PostUnderWay {
  BackgroundPoster* poster;
  unsigned serial;
  std::string body;  // fetch reads it until the answer
};

}  // namespace

BackgroundPoster::BackgroundPoster(std::string url, int timeoutMs) : url_(std::move(url)), timeoutMs_(timeoutMs) {
  Alive()[this] = nextSerial++;
}

// Posts under way finish on their own; their answers are no longer reported.
void BackgroundPoster::Finish(std::chrono::milliseconds) {
  stopping_ = true;
  Alive().erase(this);
}

void BackgroundPoster::Post(std::string_view body) {
  if (stopping_) return;
  if (queued_ == kMaxQueued) {
    failures_.push_back("too many batches waiting; the newest was dropped");
    return;
  }
  auto* post = new PostUnderWay{this, Alive()[this], std::string(body)};
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "POST");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(timeoutMs_);
  static const char* headers[] = {"Content-Type", "application/x-ndjson", nullptr};
  attr.requestHeaders = headers;
  attr.requestData = post->body.data();
  attr.requestDataSize = post->body.size();
  attr.userData = post;
  attr.onsuccess = attr.onerror = [](emscripten_fetch_t* fetch) {
    auto* post = static_cast<PostUnderWay*>(fetch->userData);
    BackgroundPoster* self = post->poster;
    auto alive = Alive().find(self);
    const bool current = alive != Alive().end() && alive->second == post->serial;
    const unsigned short status = fetch->status;
    emscripten_fetch_close(fetch);
    delete post;
    if (!current) return;
    --self->queued_;
    if (status == 0) self->failures_.push_back("the collector could not be reached");
    else if (status < 200 || status >= 300) self->failures_.push_back("HTTP " + std::to_string(status));
  };
  ++queued_;
  emscripten_fetch(&attr, url_.c_str());
}

std::vector<std::string> BackgroundPoster::TakeFailures() { return std::exchange(failures_, {}); }

void BackgroundPoster::Run() {}
