#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// Debug: chatter that helps someone looking into a run (paths, counts), shown on stderr only
// when asked for (SetVerbose), always written to the log file.
enum class LogType { Debug, Log, Warning, Error };

// The engine's logger. Failures are log lines and skipped work, never exceptions.
class Debug {
 public:
  using Sink = std::function<void(LogType, const std::string& message, const Object* context)>;

  // A line at debug level: each distinct one is printed once per run (sinks get every one).
  static void LogDebug(std::string_view message, const Object* context = nullptr);
  static void Log(std::string_view message, const Object* context = nullptr);
  static void LogWarning(std::string_view message, const Object* context = nullptr);
  static void LogError(std::string_view message, const Object* context = nullptr);

  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static void SetStderrEnabled(bool enabled);
  // Shows the debug-level lines on stderr too.
  static void SetVerbose(bool verbose);
  // Appends every line to a file as well; false when it cannot be opened.
  static bool OpenLogFile(const std::string& path);
  static void CloseLogFile();

 private:
  static void Write(LogType type, std::string_view message, const Object* context);
};

// Collects log lines while it lives (tests use it to assert on messages).
class LogCapture {
 public:
  struct Line {
    LogType type;
    std::string message;
  };
  explicit LogCapture(bool silenceStderr = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  int Count(LogType type) const;
  int CountContaining(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  int sinkId_;
  bool silenced_;
};

}  // namespace engine
