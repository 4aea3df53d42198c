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

}  // namespace vx::test
