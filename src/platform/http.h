#pragma once
// HTTP GET over libcurl: one easy handle per download, no redirects
// followed, the agent "Internet Session", the proxy from the environment.
// The caller sees the status and headers first and decides whether it
// wants the body at all.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace vx::platform {

// Initialises the HTTP facility once for the process. Call before any
// worker starts; later calls do nothing. HttpSession calls it too.
void InitHttp();

struct HttpUrl {
    std::string scheme;  // lower case: "http", "https", "ftp", ...
    std::string host;
    int port = 0;      // the scheme's default when the URL names none
    std::string path;  // object path with query, "/" at least
};
// The URL with blanks, control characters and bytes above 0x7E escaped as
// %XX, as a request line needs them (file names on the servers have blanks).
std::string EscapeUrl(const std::string& url);

// Splits an absolute URL (escaped first); false when it cannot be parsed.
bool ParseHttpUrl(const std::string& url, HttpUrl* parts);

// Receives one answer.
class HttpResponseSink {
  public:
    virtual ~HttpResponseSink() = default;
    // The final answer's status and its Content-Length header text (empty
    // when it has none). Return false to end the transfer without reading
    // the body (HttpResult::Stopped).
    virtual bool OnResponse(int status, const std::string& contentLength) = 0;
    // A block of the body. Return false to end the transfer (Stopped).
    virtual bool OnBody(const char* data, std::size_t size) = 0;
};

enum class HttpResult {
    Completed,  // the whole answer was read
    Stopped,    // the sink or the abort flag ended it
    Failed,     // connection, protocol or transfer failure, or a short body
};

struct HttpRequestOptions {
    bool noCache = false;  // "Cache-Control: no-cache" and "Pragma: no-cache"
    bool useCredentials = false;
    std::string user;  // Basic authentication when useCredentials
    std::string password;
    const std::atomic<bool>* abort = nullptr;  // polled during the transfer
};

// One download: consecutive requests reuse the handle and its connection.
class HttpSession {
  public:
    HttpSession();
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // GET url. On Failed, *error holds the system's error text.
    HttpResult Get(const std::string& url, const HttpRequestOptions& options,
                   HttpResponseSink& sink, std::string* error);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vx::platform
