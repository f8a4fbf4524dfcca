#pragma once
#include <cstddef>
#include <string>

// The game's usage events: a name and nothing else, no personal data.
// Events queue until Flush, which appends them to analytics.jsonl in the persistent data
// folder, one JSON object a line ("event", "time" in UTC ISO 8601, "run": an id drawn once
// per start of the program). When an endpoint is set (an http:// URL in the environment
// variable SHADEBALL_ANALYTICS_URL), each flushed batch is also posted in the background.
// Neither a failed write nor a failed post stops play: each is a warning line.
class Analytics {
 public:
  Analytics() = delete;

  static void SendEvent(const std::string& eventName);
  static void Flush();
  static std::size_t queuedCount();

  static const std::string& runId();
  // Replaces the endpoint taken from the environment; an empty string switches posting off.
  static void SetEndpoint(const std::string& url);
  // Lets queued posts finish, reports their failures and stops the background poster.
  static void Shutdown();

  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kEndpointVariable = "SHADEBALL_ANALYTICS_URL";
  static constexpr int kPostTimeoutMs = 3000;
};
