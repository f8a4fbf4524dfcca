#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <cstdlib>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "game/services/analytics/analytics.h"
#include "game/services/analytics/http_post.h"

namespace fs = std::filesystem;

namespace {

// One-shot HTTP collector on a loopback port. It answers only once `release` is fulfilled,
// so a test can show that the game never waits for it.
class Collector {
 public:
  explicit Collector(int status, std::string headers = "") : status_(status), headers_(std::move(headers)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 4);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~Collector() {
    if (!released_) Release();
    thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  void Release() {
    released_ = true;
    release_.set_value();
  }
  // The whole request as received.
  std::string Request() { return request_.get_future().get(); }

 private:
  void Serve() {
    int client = ::accept(fd_, nullptr, nullptr);
    std::string got;
    char buf[4096];
    // Read the head, then as many body bytes as it announces.
    while (true) {
      ssize_t n = ::recv(client, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
      auto head = got.find("\r\n\r\n");
      if (head == std::string::npos) continue;
      auto cl = got.find("Content-Length: ");
      std::size_t length = cl == std::string::npos ? 0 : std::stoul(got.substr(cl + 16));
      if (got.size() >= head + 4 + length) break;
    }
    release_.get_future().wait();
    std::string answer = "HTTP/1.1 " + std::to_string(status_) + " X\r\n" + headers_ + "Content-Length: 0\r\n\r\n";
    ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    ::close(client);
    request_.set_value(got);
  }
  int status_;
  std::string headers_;  // more header lines of the answer, each ending in CRLF
  int fd_ = -1;
  int port_ = 0;
  bool released_ = false;
  std::promise<void> release_;
  std::promise<std::string> request_;
  std::thread thread_;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<nlohmann::json> ReadLines(const fs::path& p) {
  std::vector<nlohmann::json> out;
  std::istringstream in(ReadFile(p));
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("analytics_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    engine::Application::SetPersistentDataPath(dir);
    Analytics::SetEndpoint("");
    Analytics::Flush();  // nothing left over from another test
  }
  void TearDown() override {
    Analytics::Shutdown();
    Analytics::SetEndpoint("");
    fs::remove_all(dir);
  }
  fs::path file() const { return dir / Analytics::kFileName; }
  fs::path dir;
};

TEST_F(AnalyticsTest, FlushAppendsOneCompactObjectPerEvent) {
  Analytics::SendEvent("game_started");
  Analytics::SendEvent("game_finished");
  EXPECT_FALSE(fs::exists(file())) << "nothing is written before a flush";
  Analytics::Flush();
  Analytics::SendEvent("game_exit");
  Analytics::Flush();
  Analytics::Flush();  // an empty queue writes nothing

  auto lines = ReadLines(file());
  ASSERT_EQ(lines.size(), 3u);
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  const char* names[] = {"game_started", "game_finished", "game_exit"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), 3u) << "only event, time and run";
    EXPECT_EQ(lines[i]["event"], names[i]);
    EXPECT_TRUE(std::regex_match(lines[i]["time"].get<std::string>(), iso)) << lines[i]["time"];
    EXPECT_EQ(lines[i]["run"], Analytics::runId());
  }
  EXPECT_TRUE(std::regex_match(Analytics::runId(), std::regex("[0-9a-f]{32}")));
  EXPECT_EQ(ReadFile(file()).find(": "), std::string::npos) << "compact lines";
  EXPECT_EQ(Analytics::queuedCount(), 0u);
}

TEST_F(AnalyticsTest, UnwritableFolderIsOneWarningAndPlayGoesOn) {
  fs::create_directories(dir);
  std::ofstream(dir / "blocker") << "a file where a folder should be";
  engine::Application::SetPersistentDataPath(dir / "blocker" / "data");
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    Analytics::SendEvent("game_started");
    Analytics::Flush();
  }
  EXPECT_EQ(log.CountContaining("analytics: cannot append"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  EXPECT_EQ(Analytics::queuedCount(), 0u);
}

// An events file that is a link (or a pipe) is not appended through: the file it points to
// stays as it was, and the refusal is one warning.
TEST_F(AnalyticsTest, AnEventsFileThatIsALinkIsNotWrittenThrough) {
  fs::create_directories(dir);
  std::ofstream(dir / "victim.txt") << "keep me";
  fs::create_symlink(dir / "victim.txt", file());
  engine::LogCapture log;
  for (int i = 0; i < 2; ++i) {
    Analytics::SendEvent("game_started");
    Analytics::Flush();
  }
  EXPECT_EQ(ReadFile(dir / "victim.txt"), "keep me");
  EXPECT_EQ(log.CountContaining("is a symbolic link and is not followed"), 1);
  EXPECT_EQ(Analytics::queuedCount(), 0u);
}

TEST_F(AnalyticsTest, BatchIsPostedInTheBackgroundAndKeptInTheFile) {
  Collector collector(200);
  Analytics::SetEndpoint("http://127.0.0.1:" + std::to_string(collector.port()) + "/collect");
  engine::LogCapture log;
  Analytics::SendEvent("game_started");
  Analytics::Flush();  // returns while the collector still holds its answer back
  collector.Release();
  std::string request = collector.Request();
  Analytics::Shutdown();

  std::string lines = ReadFile(file());
  EXPECT_TRUE(request.starts_with("POST /collect HTTP/1.1\r\n")) << request;
  EXPECT_NE(request.find("Content-Type: application/x-ndjson\r\n"), std::string::npos);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(request.ends_with("\r\n\r\n" + lines)) << request;
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

TEST_F(AnalyticsTest, FailedPostIsAWarningAndEventsStayInTheFile) {
  // A port that nobody listens on: bind one, then close it.
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  int closedPort = ntohs(addr.sin_port);
  ::close(probe);

  Collector failing(500);
  failing.Release();
  struct Case {
    int port;
    const char* expected;
  } cases[] = {{failing.port(), "HTTP 500"}, {closedPort, "connect to server"}};
  for (const Case& c : cases) {
    engine::LogCapture log;
    Analytics::SetEndpoint("http://127.0.0.1:" + std::to_string(c.port) + "/");
    Analytics::SendEvent("game_finished");
    Analytics::Flush();
    Analytics::Shutdown();
    EXPECT_EQ(log.CountContaining("analytics: posting events failed"), 1) << c.expected;
    EXPECT_TRUE(log.Contains(c.expected)) << c.expected;
  }
  EXPECT_EQ(ReadLines(file()).size(), 2u);
}

TEST_F(AnalyticsTest, EndpointThatCannotBeUsedIsIgnoredWithAWarning) {
  for (const char* url : {"ftp://collector.example/in", "collector.example/in", "http://user:secret@collector.example/"}) {
    SCOPED_TRACE(url);
    Analytics::SetEndpoint(url);
    engine::LogCapture log;
    Analytics::SendEvent("main_menu");
    Analytics::Flush();
    Analytics::SendEvent("main_menu");
    Analytics::Flush();
    EXPECT_EQ(log.CountContaining("analytics: the endpoint cannot be used"), 1);
  }
  EXPECT_EQ(ReadLines(file()).size(), 6u);
}

// A collector that moved is followed, and gets the batch itself again.
TEST_F(AnalyticsTest, RedirectsAreFollowedWithTheBatch) {
  for (int status : {307, 302}) {
    SCOPED_TRACE(status);
    Collector target(200);
    target.Release();
    Collector moved(status, "Location: http://127.0.0.1:" + std::to_string(target.port()) + "/new\r\n");
    moved.Release();
    Analytics::SetEndpoint("http://127.0.0.1:" + std::to_string(moved.port()) + "/old");
    engine::LogCapture log;
    std::size_t written = ReadFile(file()).size();
    Analytics::SendEvent("game_exit");
    Analytics::Flush();
    std::string request = target.Request();
    Analytics::Shutdown();
    std::string batch = ReadFile(file()).substr(written);
    EXPECT_TRUE(request.starts_with("POST /new HTTP/1.1\r\n")) << request;
    EXPECT_TRUE(request.ends_with("\r\n\r\n" + batch)) << request;
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
  }
}

// The proxy named by the environment carries the post.
TEST_F(AnalyticsTest, PostsGoThroughTheEnvironmentsProxy) {
  Collector proxy(200);
  proxy.Release();
  std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
  const char* saved[] = {"http_proxy", "no_proxy", "NO_PROXY"};
  std::vector<std::optional<std::string>> before;
  for (const char* name : saved) before.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
  ::setenv("http_proxy", proxyUrl.c_str(), 1);
  ::unsetenv("no_proxy");
  ::unsetenv("NO_PROXY");
  Analytics::SetEndpoint("http://collector.invalid/collect");
  Analytics::SendEvent("game_started");
  Analytics::Flush();
  std::string request = proxy.Request();
  Analytics::Shutdown();
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i]) ::setenv(saved[i], before[i]->c_str(), 1);
    else ::unsetenv(saved[i]);
  }
  EXPECT_TRUE(request.starts_with("POST http://collector.invalid/collect HTTP/1.1\r\n")) << request;
}

// A collector that never answers holds shutdown up for a second at most; the batches are in
// the file all the same.
TEST_F(AnalyticsTest, ShutdownWaitsAtMostOneSecondForUnsentBatches) {
  Collector silent(200);
  Analytics::SetEndpoint("http://127.0.0.1:" + std::to_string(silent.port()) + "/");
  engine::LogCapture log;
  for (const char* name : {"game_started", "game_finished"}) {
    Analytics::SendEvent(name);
    Analytics::Flush();
  }
  auto start = std::chrono::steady_clock::now();
  Analytics::Shutdown();
  auto waited = std::chrono::steady_clock::now() - start;
  silent.Release();
  // Well short of a post's own time-out, with room for a loaded machine's scheduling.
  EXPECT_LT(waited, std::chrono::milliseconds((Analytics::kShutdownWaitMs + Analytics::kPostTimeoutMs) / 2));
  EXPECT_EQ(log.CountContaining("2 batches were not posted before shutdown"), 1);
  EXPECT_EQ(log.CountContaining("analytics: posting events failed"), 1);
  EXPECT_EQ(ReadLines(file()).size(), 2u);
}

TEST(EndpointUrl, AcceptsHttpAndHttpsWithAHostAndNoCredentials) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"http://example.com", true},
      {"https://collector.example:8443/in?k=v", true},
      {"http://127.0.0.1:8080/collect", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"ftp://example.com/", false},
      {"file:///etc/passwd", false},
      {"example.com/collect", false},
      {"http://", false},
      {"http://user:pw@example.com/", false},
      {"https://token@example.com/", false},
      {"http://example.com/a b", false},
      {"http://example.com/a\r\nX-Injected: 1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(!CheckEndpointUrl(c.url), c.ok) << c.url;
}

}  // namespace
