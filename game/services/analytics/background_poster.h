#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/services/analytics/http_post.h"

// Posts batches to one endpoint on a worker thread, so a slow or dead collector never holds
// up a frame. Failures are kept for the owner to report on its own thread (the logger is not
// thread-safe). Waiting batches sit in reused slots: queuing one allocates nothing once the
// slots have grown to the batches' size.
class BackgroundPoster {
 public:
  BackgroundPoster(std::string url, int timeoutMs);
  ~BackgroundPoster() { Finish(std::chrono::milliseconds(0)); }
  BackgroundPoster(const BackgroundPoster&) = delete;
  BackgroundPoster& operator=(const BackgroundPoster&) = delete;

  // Queues a copy of the batch and returns at once. Beyond kMaxQueued waiting batches the
  // oldest is dropped.
  void Post(std::string_view body);
  // Posts what is still queued for at most `limit` in all, gives up on the rest (with one
  // failure that counts them) and stops the worker. Later batches are not posted.
  void Finish(std::chrono::milliseconds limit);
  // The failures since the last call, oldest first.
  std::vector<std::string> TakeFailures();

  static constexpr std::size_t kMaxQueued = 64;

 private:
  void Run();

  const std::string url_;
  const int timeoutMs_;
  HttpPoster http_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a batch or the stop for the worker
  std::condition_variable done_;  // the worker has ended
  std::vector<std::string> slots_;
  std::size_t first_ = 0, queued_ = 0;
  std::vector<std::string> failures_;
  bool stopping_ = false, abandoned_ = false, ended_ = false;
  std::thread worker_;  // last: starts once everything above exists
};
