// Counts every allocation of the benchmark program, to show which paths allocate in steady state.
// Include it from exactly one source of a program: it replaces the global operator new.
#pragma once
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> allocations{0};
}  // namespace bench

// The replacements pair malloc with free; GCC cannot tell once it inlines them into callers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace bench {

// Reports the allocations of the measured loop per iteration as the counter "allocs"; with
// `mustBeZero` the benchmark fails when there were any.
class AllocationCheck {
 public:
  explicit AllocationCheck(benchmark::State& state, bool mustBeZero = true)
      : state_(state), start_(allocations.load()), mustBeZero_(mustBeZero) {}
  ~AllocationCheck() {
    const long long count = allocations.load() - start_;
    state_.counters["allocs"] = benchmark::Counter(double(count), benchmark::Counter::kAvgIterations);
    if (mustBeZero_ && count != 0) state_.SkipWithError("the steady-state path allocated");
  }
  // Leaves out what the code since `since` (a reading of `allocations`) allocated: set-up
  // work done with the timing paused.
  void Exclude(long long since) { start_ += allocations.load() - since; }
  AllocationCheck(const AllocationCheck&) = delete;
  AllocationCheck& operator=(const AllocationCheck&) = delete;

 private:
  benchmark::State& state_;
  long long start_;
  bool mustBeZero_;
};

}  // namespace bench
