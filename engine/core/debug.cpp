/*
 * Turns log calls of four severities into one formatted line and sends it to up to three places:
 * stderr, an optional log file and the registered sinks. The public log calls all funnel into one
 * private write step, which reads switches, a mute counter and a sink list shared by the whole
 * process. A capture is itself a sink: it registers on construction, gathers lines while it lives
 * and unregisters when destroyed.
 */
#include "engine/core/debug.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unordered_set>
#include <utility>

#include "engine/core/object.h"

namespace engine {

namespace {
struct Registered {
  int id;
  Debug::Sink sink;
};
// Built on first use, so a sink can be added even while other files' globals are still being
// initialised.
std::vector<Registered>& Sinks() {
  static std::vector<Registered> sinks;
  return sinks;
}
int nextSinkId = 1;
int stderrMuted = 0;  // captures that silence stderr
bool stderrEnabled = true;
bool verbose = false;
std::ofstream logFile;

// Debug lines already printed: a line said again (a setting applied on every menu start) says
// nothing new. Bounded, so a stream of distinct lines cannot grow it without end.
bool PrintedBefore(const std::string& line) {
  static std::unordered_set<std::string> printed;
  constexpr std::size_t kMaxRemembered = 1024;
  if (printed.count(line)) return true;
  // Once 1024 lines are held, a new line is no longer remembered and prints each time it is said;
  // those already held stay suppressed.
  if (printed.size() < kMaxRemembered) printed.insert(line);
  return false;
}

const char* Prefix(LogType type) {
  switch (type) {
    case LogType::Warning: return "warning: ";
    case LogType::Error: return "error: ";
    default: return "";
  }
}

std::string Format(LogType type, std::string_view message, const Object* context) {
  std::string line = Prefix(type);
  line += message;
  if (context && !context->name.empty()) line += " (" + context->name + ")";
  return line;
}
}  // namespace

void Debug::LogDebug(std::string_view message, const Object* context) { Write(LogType::Debug, message, context); }
void Debug::Log(std::string_view message, const Object* context) { Write(LogType::Log, message, context); }
void Debug::LogWarning(std::string_view message, const Object* context) {
  Write(LogType::Warning, message, context);
}
void Debug::LogError(std::string_view message, const Object* context) { Write(LogType::Error, message, context); }

void Debug::Write(LogType type, std::string_view message, const Object* context) {
  std::string line = Format(type, message, context);
  // The check uses the formatted line, so the same message from two objects with different names
  // counts as two lines.
  const bool print = type != LogType::Debug || !PrintedBefore(line);
  if (print && stderrEnabled && stderrMuted == 0 && (verbose || type != LogType::Debug))
    std::fprintf(stderr, "%s\n", line.c_str());
  if (print && logFile.is_open()) logFile << line << '\n' << std::flush;
  // Sinks get the bare message, without the severity prefix or the object's name.
  std::string text(message);
  // A sink may add or remove sinks; walk a copy.
  auto sinks = Sinks();
  for (auto& s : sinks) s.sink(type, text, context);
}

int Debug::AddSink(Sink sink) {
  int id = nextSinkId++;
  Sinks().push_back({id, std::move(sink)});
  return id;
}

void Debug::RemoveSink(int id) {
  auto& sinks = Sinks();
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const Registered& r) { return r.id == id; }),
              sinks.end());
}

void Debug::SetStderrEnabled(bool enabled) { stderrEnabled = enabled; }
void Debug::SetVerbose(bool on) { verbose = on; }

bool Debug::OpenLogFile(const std::string& path) {
  // Opening a stream that is already open fails, so a previous log file is closed first.
  CloseLogFile();
  logFile.open(path, std::ios::app);
  return logFile.is_open();
}

void Debug::CloseLogFile() {
  if (logFile.is_open()) logFile.close();
}

LogCapture::LogCapture(bool silenceStderr) : silenced_(silenceStderr) {
  // A counter rather than a flag: with two silencing captures nested it reaches 2, and stderr
  // returns only when both are gone.
  if (silenced_) ++stderrMuted;
  sinkId_ = Debug::AddSink(
      [this](LogType type, const std::string& message, const Object*) { lines_.push_back({type, message}); });
}

LogCapture::~LogCapture() {
  // The sink holds a pointer to this capture, so it must not outlive it.
  Debug::RemoveSink(sinkId_);
  if (silenced_) --stderrMuted;
}

bool LogCapture::Contains(std::string_view text) const { return CountContaining(text) > 0; }

int LogCapture::Count(LogType type) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [type](const Line& l) { return l.type == type; }));
}

int LogCapture::CountContaining(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [text](const Line& l) {
    // Counts lines, not occurrences: a line holding the text twice adds 1, and an empty text
    // matches every line.
    return l.message.find(text) != std::string::npos;
  }));
}

}  // namespace engine
