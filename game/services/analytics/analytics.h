#pragma once
#include <cstddef>
#include <string>

// The game's usage events: a name and nothing else, no personal data.
// Events queue until Flush, which appends them to analytics.jsonl in the persistent data
// folder, one JSON object a line ("event", "time" in UTC ISO 8601, "run": an id drawn once
// per start of the program). When an endpoint is set (an http:// or https:// URL in the
// environment variable SHADEBALL_ANALYTICS_URL), each flushed batch is also posted in the
// background, through the proxy the environment names and along redirects. Neither a failed
// write nor a failed post stops play: each is a warning line. A flush in play allocates
// nothing once the client's buffers have grown.
class Analytics {
 public:
  Analytics() = delete;

  static void SendEvent(const std::string& eventName);
  static void Flush();
  static std::size_t queuedCount();

  static const std::string& runId();
  // Replaces the endpoint taken from the environment; an empty string switches posting off.
  static void SetEndpoint(const std::string& url);
  // Lets queued posts finish for at most kShutdownWaitMs in all, reports their failures
  // (batches still unsent are in the file all the same) and stops the background poster.
  static void Shutdown();

  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kEndpointVariable = "SHADEBALL_ANALYTICS_URL";
  static constexpr int kPostTimeoutMs = 3000;
  static constexpr int kShutdownWaitMs = 1000;
  static constexpr std::size_t kExpectedQueue = 16;  // events between flushes, room made once
};
