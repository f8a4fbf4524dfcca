#include "game/services/analytics/analytics.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "game/services/analytics/background_poster.h"

namespace {

struct Event {
  std::string name;
  std::string time;
};

struct Client {
  std::vector<Event> queue;
  std::optional<std::string> endpoint;  // none: not yet read from the environment
  std::unique_ptr<BackgroundPoster> poster;
  bool posterResolved = false;
  bool writeFailing = false;
};

Client& C() {
  static Client client;
  return client;
}

std::string UtcNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

// Drawn from the system's entropy, not the game's seeded generator, so replays stay the same.
std::string DrawRunId() {
  std::random_device entropy;
  char text[33];
  std::snprintf(text, sizeof text, "%08x%08x%08x%08x", entropy(), entropy(), entropy(), entropy());
  return text;
}

BackgroundPoster* Poster() {
  Client& c = C();
  if (c.posterResolved) return c.poster.get();
  c.posterResolved = true;
  if (!c.endpoint) {
    const char* env = std::getenv(Analytics::kEndpointVariable);
    c.endpoint = env ? env : "";
  }
  if (c.endpoint->empty()) return nullptr;
  if (auto url = ParseHttpUrl(*c.endpoint)) {
    c.poster = std::make_unique<BackgroundPoster>(std::move(*url), Analytics::kPostTimeoutMs);
  } else {
    engine::Debug::LogWarning(std::string("analytics: the endpoint is not an http://host[:port]/path URL; events are "
                                          "only written to ") + Analytics::kFileName);
  }
  return c.poster.get();
}

void ReportPostFailures() {
  if (!C().poster) return;
  for (const std::string& failure : C().poster->TakeFailures())
    engine::Debug::LogWarning("analytics: posting events failed (" + failure + "); they are kept in " +
                              Analytics::kFileName);
}

bool AppendToFile(const std::string& lines) {
  auto path = engine::Application::persistentDataPath() / Analytics::kFileName;
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (out) out << lines << std::flush;
  bool ok = static_cast<bool>(out);
  // One line when writing starts failing, not one per flush.
  if (!ok && !C().writeFailing) engine::Debug::LogWarning("analytics: cannot append to " + path.string());
  C().writeFailing = !ok;
  return ok;
}

}  // namespace

void Analytics::SendEvent(const std::string& eventName) {
  if (eventName.empty()) {
    engine::Debug::LogWarning("analytics: an event without a name was ignored");
    return;
  }
  C().queue.push_back({eventName, UtcNow()});
}

void Analytics::Flush() {
  Client& c = C();
  ReportPostFailures();
  if (c.queue.empty()) return;
  std::string lines;
  for (const Event& e : c.queue)
    lines += nlohmann::ordered_json{{"event", e.name}, {"time", e.time}, {"run", runId()}}.dump() + '\n';
  c.queue.clear();
  AppendToFile(lines);
  if (BackgroundPoster* poster = Poster()) poster->Post(std::move(lines));
}

std::size_t Analytics::queuedCount() { return C().queue.size(); }

const std::string& Analytics::runId() {
  static const std::string id = DrawRunId();
  return id;
}

void Analytics::SetEndpoint(const std::string& url) {
  Shutdown();
  C().endpoint = url;
}

void Analytics::Shutdown() {
  Client& c = C();
  if (c.poster) {
    c.poster->Finish();
    ReportPostFailures();
    c.poster.reset();
  }
  c.posterResolved = false;
}
