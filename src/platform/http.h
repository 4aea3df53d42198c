#pragma once
// HTTP GET over libcurl: one easy handle per download, no redirects
// followed, the agent "Internet Session", the proxy from the environment.
// The caller sees the status and headers first and decides whether it
// wants the body at all.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// Splits an absolute URL (escaped first); false when it cannot be parsed
// or names no host ("http://", "http:///x").
bool ParseHttpUrl(const std::string& url, HttpUrl* parts);

// The body length an answer announces.
struct ContentLength {
    enum class Kind {
        Absent,     // no Content-Length header: the body ends with the connection
        Known,      // value holds the length
        Malformed,  // not a plain decimal, too large, or conflicting values
    };
    Kind kind = Kind::Absent;
    std::int64_t value = 0;
    bool operator==(const ContentLength&) const = default;
};
// Reads the values of every Content-Length header of one answer (one entry
// per header line, as received, blanks around them allowed). Each value is
// one or more decimal digits, or a comma-separated list of such; every
// number must fit in 63 bits and all must be equal. Anything else (signs,
// hex, "1 N", an empty value, two different numbers) is Malformed.
ContentLength ReadContentLength(const std::vector<std::string_view>& values);

// How long a transfer may wait: for the connection, and for the server
// (the answer's headers, whole, after the connection; then each block of
// the body). Zero: no limit of our own (a connection attempt then ends
// when the transport gives up).
struct HttpTimeouts {
    unsigned connectMs = 60000;
    unsigned receiveMs = 60000;
};
// The time-outs a request gets unless it names its own; the configuration
// sets them once at start-up.
void SetDefaultHttpTimeouts(const HttpTimeouts& timeouts);
HttpTimeouts DefaultHttpTimeouts();

// The texts of failed transfers, as the platform's own HTTP client words them.
namespace http_texts {
inline constexpr const char* kCannotConnect =
    "A connection with the server could not be established";
inline constexpr const char* kNameNotResolved = "The server name or address could not be resolved";
inline constexpr const char* kTimedOut = "The operation timed out";
inline constexpr const char* kConnectionReset = "The connection with the server was reset";
inline constexpr const char* kInvalidResponse =
    "The server returned an invalid or unrecognized response";
}  // namespace http_texts

// Receives one answer.
class HttpResponseSink {
  public:
    virtual ~HttpResponseSink() = default;
    // The final answer's status and the body length it announces (never
    // Malformed: such an answer fails). Return false to end the transfer
    // without reading the body (HttpResult::Stopped).
    virtual bool OnResponse(int status, const ContentLength& length) = 0;
    // A block of the body. Return false to end the transfer (Stopped).
    virtual bool OnBody(const char* data, std::size_t size) = 0;
};

enum class HttpResult {
    Completed,  // the whole answer was read
    Stopped,    // the sink or the abort flag ended it
    Failed,     // connection, protocol or transfer failure, a time-out, a
                // malformed answer or a short body
};

struct HttpRequestOptions {
    bool noCache = false;  // "Cache-Control: no-cache" and "Pragma: no-cache"
    bool useCredentials = false;
    std::string user;  // Basic authentication when useCredentials
    std::string password;
    const std::atomic<bool>* abort = nullptr;  // polled during the transfer
    HttpTimeouts timeouts = DefaultHttpTimeouts();
};

// One download: consecutive requests reuse the handle and its connection.
class HttpSession {
  public:
    HttpSession();
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // GET url. On Failed, *error holds one of http_texts.
    HttpResult Get(const std::string& url, const HttpRequestOptions& options,
                   HttpResponseSink& sink, std::string* error);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vx::platform
