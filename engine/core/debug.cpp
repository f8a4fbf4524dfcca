/*
 * Turns log calls into lines for stderr and an optional file, and passes them to registered sinks.
 * All three public calls meet in Write: the outputs get the prefixed line, the sinks the bare
 * message with its type and context. LogCapture is itself a sink, registered for as long as it
 * lives, and answers questions about what it collected. The sinks, the mute counter and the file
 * are shared by the whole program.
 */
#include "engine/core/debug.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>

#include "engine/core/object.h"

namespace engine {

namespace {
struct Registered {
  int id;
  Debug::Sink sink;
};
// A function-local static is built on first use, so a sink can be added even while other globals
// are still being initialised.
std::vector<Registered>& Sinks() {
  static std::vector<Registered> sinks;
  return sinks;
}
int nextSinkId = 1;
// A count rather than a flag, so captures may nest: with two silent ones alive, stderr returns
// when both are gone.
int stderrMuted = 0;  // captures that silence stderr
bool stderrEnabled = true;
std::ofstream logFile;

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
  // A warning "no mesh" about an object named Tree becomes "warning: no mesh (Tree)".
  if (context && !context->name.empty()) line += " (" + context->name + ")";
  return line;
}
}  // namespace

void Debug::Log(std::string_view message, const Object* context) { Write(LogType::Log, message, context); }
void Debug::LogWarning(std::string_view message, const Object* context) {
  Write(LogType::Warning, message, context);
}
void Debug::LogError(std::string_view message, const Object* context) { Write(LogType::Error, message, context); }

void Debug::Write(LogType type, std::string_view message, const Object* context) {
  std::string line = Format(type, message, context);
  if (stderrEnabled && stderrMuted == 0) std::fprintf(stderr, "%s\n", line.c_str());
  // Flushed line by line, so what was logged is not left in the stream's buffer if the process
  // crashes.
  if (logFile.is_open()) logFile << line << '\n' << std::flush;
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

bool Debug::OpenLogFile(const std::string& path) {
  // Opening a stream that is already open fails, so the previous file is closed first.
  CloseLogFile();
  logFile.open(path, std::ios::app);
  return logFile.is_open();
}

void Debug::CloseLogFile() {
  if (logFile.is_open()) logFile.close();
}

LogCapture::LogCapture(bool silenceStderr) : silenced_(silenceStderr) {
  if (silenced_) ++stderrMuted;
  sinkId_ = Debug::AddSink(
      [this](LogType type, const std::string& message, const Object*) { lines_.push_back({type, message}); });
}

LogCapture::~LogCapture() {
  // The sink's lambda holds this capture's address, so it must go before lines_ does.
  Debug::RemoveSink(sinkId_);
  if (silenced_) --stderrMuted;
}

bool LogCapture::Contains(std::string_view text) const { return CountContaining(text) > 0; }

int LogCapture::Count(LogType type) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [type](const Line& l) { return l.type == type; }));
}

int LogCapture::CountContaining(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [text](const Line& l) {
    return l.message.find(text) != std::string::npos;
  }));
}

}  // namespace engine
