// The analytics flush of a match's end: one event queued, written to the file and, with an
// endpoint, handed to the background poster. It must allocate nothing once its buffers have
// grown, since it runs inside a match frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "allocation_counter.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "game/services/analytics/analytics.h"

namespace {

void FlushOneEvent(benchmark::State& state, const char* endpoint) {
  engine::Debug::SetStderrEnabled(false);
  auto dir = std::filesystem::temp_directory_path() / "shadeball_analytics_bench";
  std::filesystem::create_directories(dir);
  engine::Application::SetPersistentDataPath(dir);
  Analytics::SetEndpoint(endpoint);
  Analytics::SendEvent("game_finished");
  Analytics::Flush();  // the buffers and the poster in place
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) {
      Analytics::SendEvent("game_finished");
      Analytics::Flush();
    }
  }
  Analytics::Shutdown();
  std::filesystem::remove_all(dir);
}

void FileOnly(benchmark::State& state) { FlushOneEvent(state, ""); }
BENCHMARK(FileOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
