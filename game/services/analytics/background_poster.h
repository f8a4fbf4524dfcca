#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/services/analytics/http_post.h"

// Posts batches to one endpoint on a worker thread, so a slow or dead collector never holds
// up a frame. Failures are kept for the owner to report on its own thread (the logger is not
// thread-safe).
class BackgroundPoster {
 public:
  BackgroundPoster(HttpUrl url, int timeoutMs);
  ~BackgroundPoster() { Finish(); }
  BackgroundPoster(const BackgroundPoster&) = delete;
  BackgroundPoster& operator=(const BackgroundPoster&) = delete;

  // Queues a batch and returns at once. Beyond kMaxQueued waiting batches the oldest is dropped.
  void Post(std::string body);
  // Posts what is still queued, then stops the worker. Later batches are not posted.
  void Finish();
  // The failures since the last call, oldest first.
  std::vector<std::string> TakeFailures();

  static constexpr std::size_t kMaxQueued = 64;

 private:
  void Run();

  const HttpUrl url_;
  const int timeoutMs_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> queue_;
  std::vector<std::string> failures_;
  bool stopping_ = false;
  std::thread worker_;  // last: starts once everything above exists
};
