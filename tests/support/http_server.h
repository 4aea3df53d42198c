#pragma once
// A loopback HTTP server for tests (127.0.0.1, a free port). Each path
// answers from a route table: any status, headers and body, with or without
// Content-Length, a body that stalls or is cut short, Basic credentials
// asked for with 401; or files served from a folder. Every request is
// recorded.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vx::test {

struct HttpAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // No Content-Length: the body goes out chunked.
    bool omitContentLength = false;
    // Content-Length says the whole body, but only this many bytes are
    // sent before the connection is closed.
    std::optional<std::size_t> cutAfter;
    // Sends stallAfter bytes, then waits stallMs before the rest.
    std::size_t stallAfter = 0;
    unsigned stallMs = 0;
    // Basic credentials: a request without these gets 401 with a
    // WWW-Authenticate header (and a small body) instead.
    std::optional<std::pair<std::string, std::string>> basicAuth;
};

struct HttpRequestSeen {
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
};

class TestHttpServer {
  public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // "http://127.0.0.1:PORT"
    std::string BaseUrl() const;
    int Port() const { return port_; }
    std::string Url(const std::string& path) const { return BaseUrl() + path; }

    // path is the exact request path ("/files/a.zip"); a later call replaces.
    void Route(const std::string& path, HttpAnswer answer);
    // Serves the files of folder under prefix ("/content" -> folder/...).
    void ServeFolder(const std::string& prefix, const std::string& folder);
    // Paths without a route get 404.

    std::vector<HttpRequestSeen> Requests() const;
    int RequestCount(const std::string& path) const;

    // Basic auth helper: the header value "Basic base64(user:password)".
    static std::string BasicAuthorization(const std::string& user, const std::string& password);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

// A loopback server that speaks raw bytes, for answers no HTTP library
// would send (malformed or trickling headers, silence). Every connection
// reads the request head, then plays the same script.
struct RawStep {
    unsigned delayMs = 0;  // waited before the bytes go out
    std::string bytes;
};
struct RawScript {
    std::vector<RawStep> steps;
    // After the steps, keep the connection open without a word until the
    // server stops (otherwise it is closed).
    bool holdOpen = false;
    // The steps of an answer of these header lines and body, sent at once.
    static RawScript Answer(const std::string& head, const std::string& body);
    // The same answer one byte at a time, delayMs apart.
    static RawScript Trickle(const std::string& text, unsigned delayMs);
};

class TestRawServer {
  public:
    explicit TestRawServer(RawScript script);
    ~TestRawServer();
    TestRawServer(const TestRawServer&) = delete;
    TestRawServer& operator=(const TestRawServer&) = delete;

    std::string Url(const std::string& path) const;
    int Connections() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A loopback port that never completes a connection: it listens, but its
// backlog is full, so a connection attempt waits until the client gives up.
class UnansweredPort {
  public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;
    std::string Url(const std::string& path) const;

  private:
    int listener_ = -1;
    int filler_ = -1;
    int port_ = 0;
};

}  // namespace vx::test
