#include "game/services/analytics/analytics.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/file_io.h"
#include "engine/platform/storage.h"
#include "game/services/analytics/background_poster.h"

namespace {

struct Event {
  std::string name;
  char time[64];  // room for any year the formatter could write
};

// What the client keeps between flushes. The queue, the batch text and the file name are
// reused, so a flush in play allocates nothing once they have grown.
struct Client {
  std::vector<Event> queue;
  std::string batch;
  std::string folder;  // the data folder the file name was made for
  std::filesystem::path file;  // and that name
  std::optional<std::string> endpoint;  // none: not yet read from the environment
  std::unique_ptr<BackgroundPoster> poster;
  bool posterResolved = false;
  bool writeFailing = false;
  std::string why;  // why the last append failed
};

Client& C() {
  static Client client;
  return client;
}

void UtcNow(char (&text)[64]) {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  // The milliseconds since the epoch, cut to the part within the second: 1700000000123 % 1000
  // gives 123, printed as .123Z.
  auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
}

// Drawn from the system's entropy, not the game's seeded generator, so replays stay the same.
std::string DrawRunId() {
  std::random_device entropy;
  // Four draws of eight hex digits make 32 characters, plus the terminating zero.
  char text[33];
  std::snprintf(text, sizeof text, "%08x%08x%08x%08x", entropy(), entropy(), entropy(), entropy());
  return text;
}

// A JSON string: quotes, backslashes and control characters escaped, the rest as it is.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

// {"event":"…","time":"…","run":"…"} and a line break.
void AppendLine(std::string& out, const Event& e) {
  out += "{\"event\":";
  AppendJsonString(out, e.name);
  out += ",\"time\":";
  AppendJsonString(out, e.time);
  out += ",\"run\":";
  AppendJsonString(out, Analytics::runId());
  out += "}\n";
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
  if (auto why = CheckEndpointUrl(*c.endpoint)) {
    engine::Debug::LogWarning("analytics: the endpoint cannot be used (" + *why + "); events are only written to " +
                              Analytics::kFileName);
  } else {
    c.poster = std::make_unique<BackgroundPoster>(*c.endpoint, Analytics::kPostTimeoutMs);
  }
  return c.poster.get();
}

void ReportPostFailures() {
  if (!C().poster) return;
  for (const std::string& failure : C().poster->TakeFailures())
    engine::Debug::LogWarning("analytics: posting events failed (" + failure + "); they are kept in " +
                              Analytics::kFileName);
}

const std::filesystem::path& FilePath() {
  Client& c = C();
  const std::string& folder = engine::Application::persistentDataPath().native();
  if (c.file.empty() || folder != c.folder) {
    c.folder = folder;
    c.file = engine::Application::persistentDataPath() / Analytics::kFileName;
    c.writeFailing = false;  // another folder: its first failure is worth a line again
  }
  return c.file;
}

bool AppendToFile(std::string_view lines) {
  const std::filesystem::path& path = FilePath();
  std::string& why = C().why;
  const bool ok = engine::AppendToFile(path, lines, &why);
  // One line when writing starts failing, not one per flush.
  if (!ok && !C().writeFailing) engine::Debug::LogWarning("analytics: cannot append to " + path.string() + ": it " + why);
  C().writeFailing = !ok;
  if (ok) engine::platform::PersistData();
  return ok;
}

}  // namespace

void Analytics::SendEvent(const std::string& eventName) {
  if (eventName.empty()) {
    engine::Debug::LogWarning("analytics: an event without a name was ignored");
    return;
  }
  Client& c = C();
  if (c.queue.capacity() == 0) c.queue.reserve(kExpectedQueue);
  c.queue.push_back({eventName, {}});
  UtcNow(c.queue.back().time);
}

void Analytics::Flush() {
  Client& c = C();
  ReportPostFailures();
  if (c.queue.empty()) return;
  c.batch.clear();
  for (const Event& e : c.queue) AppendLine(c.batch, e);
  c.queue.clear();
  // The file comes first, so the batch is on its way to disk whatever becomes of the post. Post
  // copies the text, which leaves batch free for the next flush while the worker is still sending.
  AppendToFile(c.batch);
  if (BackgroundPoster* poster = Poster()) poster->Post(c.batch);
}

std::size_t Analytics::queuedCount() { return C().queue.size(); }

const std::string& Analytics::runId() {
  static const std::string id = DrawRunId();
  return id;
}

void Analytics::SetEndpoint(const std::string& url) {
  // Done before the change, so batches already queued go to the old endpoint and the next Flush
  // builds a poster for the new URL. Since endpoint then holds a value, even an empty one, the
  // environment is not read afterwards.
  Shutdown();
  C().endpoint = url;
}

void Analytics::Shutdown() {
  Client& c = C();
  if (c.poster) {
    c.poster->Finish(std::chrono::milliseconds(kShutdownWaitMs));
    // Must come before the reset: the failures live in the poster, including the one Finish adds
    // for unsent batches.
    ReportPostFailures();
    c.poster.reset();
  }
  c.posterResolved = false;
}
