/*
 * Hands batches to one worker through a fixed ring of string slots, with mutex_ guarding the ring,
 * the flags and the failures. Finish gives the worker a time limit, then aborts the request under
 * way and joins.
 */
#include "game/services/analytics/background_poster.h"

#include <utility>

BackgroundPoster::BackgroundPoster(std::string url, int timeoutMs)
    : url_(std::move(url)), timeoutMs_(timeoutMs), slots_(kMaxQueued), worker_([this] { Run(); }) {}

void BackgroundPoster::Finish(std::chrono::milliseconds limit) {
  // Already joined by an earlier Finish, as when the destructor follows an explicit call.
  if (!worker_.joinable()) return;
  std::unique_lock lock(mutex_);
  stopping_ = true;
  wake_.notify_one();
  if (!done_.wait_for(lock, limit, [this] { return ended_; })) {
    std::size_t unsent = queued_ + 1;  // the one under way too
    queued_ = 0;
    // Set under the lock before the abort, so the worker sees it when its request returns and
    // doesn't report that batch a second time.
    abandoned_ = true;
    failures_.push_back(std::to_string(unsent) + (unsent == 1 ? " batch was" : " batches were") +
                        " not posted before shutdown");
    http_.Abort();
  }
  lock.unlock();
  worker_.join();
}

void BackgroundPoster::Post(std::string_view body) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (queued_ == kMaxQueued) {
      first_ = (first_ + 1) % kMaxQueued;
      --queued_;
      failures_.push_back("too many batches waiting; the oldest was dropped");
    }
    // The next free slot wraps round: with first_ 62 and 3 queued, 65 % 64 gives slot 1.
    slots_[(first_ + queued_) % kMaxQueued].assign(body);
    ++queued_;
  }
  wake_.notify_one();
}

std::vector<std::string> BackgroundPoster::TakeFailures() {
  std::lock_guard lock(mutex_);
  return std::exchange(failures_, {});
}

void BackgroundPoster::Run() {
  std::string body;  // the batch under way; swapped with its slot, so capacities are kept
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || queued_ > 0; });
    if (queued_ == 0) break;  // stopping with nothing left to post
    body.swap(slots_[first_]);
    first_ = (first_ + 1) % kMaxQueued;
    --queued_;
    lock.unlock();
    auto failure = http_.Post(url_, "application/x-ndjson", body, timeoutMs_);
    lock.lock();
    if (abandoned_) break;  // counted among the unsent already
    if (failure) failures_.push_back(std::move(*failure));
  }
  ended_ = true;
  done_.notify_all();
}
