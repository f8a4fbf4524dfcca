/*
 * Hands batches from the calling thread to one worker through a queue guarded by mutex_, with
 * failures passed back the same way.
 */
#include "game/services/analytics/background_poster.h"

#include <utility>

BackgroundPoster::BackgroundPoster(HttpUrl url, int timeoutMs)
    : url_(std::move(url)), timeoutMs_(timeoutMs), worker_([this] { Run(); }) {}

// Blocks until the worker has posted the whole queue, as Run returns only when it is empty. A
// repeated call finds nothing to join.
void BackgroundPoster::Finish() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void BackgroundPoster::Post(std::string body) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (queue_.size() >= kMaxQueued) {
      queue_.pop_front();
      failures_.push_back("too many batches waiting; the oldest was dropped");
    }
    queue_.push_back(std::move(body));
  }
  wake_.notify_one();
}

std::vector<std::string> BackgroundPoster::TakeFailures() {
  std::lock_guard lock(mutex_);
  return std::exchange(failures_, {});
}

void BackgroundPoster::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping with nothing left to post
    std::string body = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked during the request, so Post and TakeFailures don't wait for the network.
    lock.unlock();
    auto failure = HttpPost(url_, "application/x-ndjson", body, timeoutMs_);
    lock.lock();
    if (failure) failures_.push_back(std::move(*failure));
  }
}
