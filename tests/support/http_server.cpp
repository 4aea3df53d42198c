/*
 * Provides two loopback test servers and a port that never answers. TestHttpServer runs httplib on
 * its own thread and answers every GET from a route table or from served folders. It streams
 * bodies through content providers that can stall or stop early, and records each request under a
 * mutex shared with the test thread. TestRawServer accepts connections on its own thread and gives
 * each one a worker that reads the request head and then plays one fixed script of timed byte
 * steps. Both servers stop by raising a stopping flag that every wait polls before the threads are
 * joined.
 */
#include "support/http_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vx::test {

namespace {

// Largest piece handed to the sink per provider call: a 3 MiB body goes out as three
// 1,048,576-byte pieces, unless a stall or cut boundary ends a piece earlier.
constexpr std::size_t kChunk = 1 << 20;
// Granularity of every wait in this file, so a stop is noticed within about one slice.
constexpr unsigned kStallSliceMs = 10;

// Used to store request header names in lower case, so tests can look them up whatever case the
// client used.
std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool ReadWholeFile(const std::string& path, std::string* content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    *content = s.str();
    return true;
}

}  // namespace

// Answers are held by shared_ptr, so a streaming response keeps the answer it started with even if
// Route replaces that path meanwhile. mutex guards routes, folders and requests, which handler
// threads and the test thread both touch.
struct TestHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::string, std::shared_ptr<const HttpAnswer>> routes;
    std::vector<std::pair<std::string, std::string>> folders;
    std::vector<HttpRequestSeen> requests;
    // Set by the destructor before the server is told to stop, so stalled bodies give up instead
    // of holding handler threads.
    std::atomic<bool> stopping{false};

    // Waits ms unless the server is stopping; false when it is.
    bool Stall(unsigned ms) const {
        // Sleeps in whole slices, rounding up: with ms = 25 it sleeps at waited 0, 10 and 20,
        // about 30 ms in all.
        for (unsigned waited = 0; waited < ms; waited += kStallSliceMs) {
            if (stopping) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kStallSliceMs));
        }
        return !stopping;
    }

    // Exact routes win over folders, and folders are tried in the order added. With prefix
    // /content and folder /srv/x, /content/a.zip reads /srv/x/a.zip, while /contents, /content
    // alone and any path containing .. do not match. A folder answer is a plain 200 without
    // credentials; an unreadable file falls through to the next folder and finally to nullptr.
    std::shared_ptr<const HttpAnswer> Find(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = routes.find(path); it != routes.end()) {
            return it->second;
        }
        for (const auto& [prefix, folder] : folders) {
            if (path.compare(0, prefix.size(), prefix) == 0 && path.size() > prefix.size() &&
                path[prefix.size()] == '/' && path.find("..") == std::string::npos) {
                auto answer = std::make_shared<HttpAnswer>();
                if (ReadWholeFile(folder + path.substr(prefix.size()), &answer->body)) {
                    return answer;
                }
            }
        }
        return nullptr;
    }

    // The request is recorded before the lookup, so paths answered with 404 or 401 still appear in
    // Requests and RequestCount.
    void Handle(const httplib::Request& request, httplib::Response& response) {
        HttpRequestSeen seen;
        seen.path = request.path;
        for (const auto& [name, value] : request.headers) {
            seen.headers[Lower(name)] = value;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            requests.push_back(seen);
        }
        std::shared_ptr<const HttpAnswer> answer = Find(request.path);
        if (answer == nullptr) {
            response.status = 404;
            response.set_content("Not Found", "text/plain");
            return;
        }
        if (answer->basicAuth) {
            const std::string expected =
                BasicAuthorization(answer->basicAuth->first, answer->basicAuth->second);
            // The header must equal the expected value exactly, including the scheme word and its
            // case.
            if (request.get_header_value("Authorization") != expected) {
                response.status = 401;
                response.set_header("WWW-Authenticate", "Basic realm=\"test\"");
                response.set_content("Unauthorized", "text/plain");
                return;
            }
        }
        response.status = answer->status;
        for (const auto& [name, value] : answer->headers) {
            response.set_header(name, value);
        }
        const std::size_t size = answer->body.size();
        // cutAfter is clamped to the body size: a 100-byte body with cutAfter 40 gives limit 40,
        // and cutAfter 500 gives 100, the whole body.
        const std::size_t limit = answer->cutAfter ? std::min(*answer->cutAfter, size) : size;
        if (answer->omitContentLength) {
            // The chunked provider keeps its own count of bytes sent, behind a shared_ptr so every
            // copy of the lambda sees the same count.
            auto offset = std::make_shared<std::size_t>(0);
            response.set_chunked_content_provider(
                "application/octet-stream",
                [this, answer, limit, size, offset](std::size_t, httplib::DataSink& sink) {
                    if (*offset >= limit) {
                        if (limit < size) {
                            return false;  // cut short: no final chunk, connection closed
                        }
                        sink.done();
                        return true;
                    }
                    std::size_t end = 0;
                    if (!NextPiece(*answer, *offset, limit, &end)) {
                        return false;
                    }
                    sink.write(answer->body.data() + *offset, end - *offset);
                    *offset = end;
                    return true;
                });
        } else if (size > 0) {
            // Content-Length announces the full size even when limit is smaller, so the client
            // gets a short body when the provider refuses at limit. An empty body gets no provider
            // at all.
            response.set_content_provider(
                size, "application/octet-stream",
                [this, answer, limit](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    std::size_t end = 0;
                    if (offset >= limit || !NextPiece(*answer, offset, limit, &end)) {
                        return false;  // cut short: the connection is closed
                    }
                    sink.write(answer->body.data() + offset, end - offset);
                    return true;
                });
        }
    }

    // The end of the next piece of the body to send from offset, after the
    // stall when offset is where it goes; false when the server is stopping.
    bool NextPiece(const HttpAnswer& answer, std::size_t offset, std::size_t limit,
                   std::size_t* end) const {
        *end = std::min(limit, offset + kChunk);
        // Pieces before stallAfter end exactly at it, so a later call starts at stallAfter and
        // waits there once. For example, stallAfter 5 on a 20-byte body sends bytes 0 to 5, waits
        // stallMs, then sends 5 to 20. stallAfter 0 waits before the first byte, and a stallAfter
        // at or past limit is never reached.
        if (answer.stallMs > 0) {
            if (offset < answer.stallAfter) {
                *end = std::min(*end, answer.stallAfter);
            } else if (offset == answer.stallAfter && !Stall(answer.stallMs)) {
                return false;
            }
        }
        return true;
    }
};

// Every GET path goes to Handle. Binding before the listen thread starts makes port_ known by the
// time the constructor returns.
TestHttpServer::TestHttpServer() : impl_(std::make_unique<Impl>()) {
    impl_->server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        impl_->Handle(request, response);
    });
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("the test HTTP server cannot bind a port");
    }
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // A stop before the accept loop runs would be missed: wait for it.
    while (!impl_->server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// stopping is raised first so that stalls in handler threads end, letting stop() finish before the
// listen thread is joined.
TestHttpServer::~TestHttpServer() {
    impl_->stopping = true;
    impl_->server.stop();
    if (impl_->thread.joinable()) {
        impl_->thread.join();
    }
}

std::string TestHttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

// Responses already streaming keep the answer they started with.
void TestHttpServer::Route(const std::string& path, HttpAnswer answer) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->routes[path] = std::make_shared<const HttpAnswer>(std::move(answer));
}

void TestHttpServer::ServeFolder(const std::string& prefix, const std::string& folder) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::string trimmed = prefix;  // "/" serves the folder at the root
    // Trailing slashes are dropped: "/content/" becomes "/content", and "/" becomes the empty
    // prefix, for which Find only asks that the path start with '/'.
    while (!trimmed.empty() && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    impl_->folders.emplace_back(trimmed, folder);
}

// Returns a copy taken under the lock, so requests that arrive later do not change what the caller
// holds.
std::vector<HttpRequestSeen> TestHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->requests;
}

int TestHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return static_cast<int>(
        std::count_if(impl_->requests.begin(), impl_->requests.end(),
                      [&](const HttpRequestSeen& r) { return r.path == path; }));
}

// Encodes user:password as standard base64, turning each three bytes into four characters and
// padding one or two trailing bytes with "==" or "=". User "u" with an empty password encodes "u:"
// as "dTo=".
std::string TestHttpServer::BasicAuthorization(const std::string& user,
                                               const std::string& password) {
    static const char* kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string in = user + ":" + password;
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(in[i]) << 16) |
                           (static_cast<unsigned char>(in[i + 1]) << 8) |
                           static_cast<unsigned char>(in[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (i + 1 == in.size()) {
        const unsigned v = static_cast<unsigned char>(in[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        const unsigned v = (static_cast<unsigned char>(in[i]) << 16) |
                           (static_cast<unsigned char>(in[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return "Basic " + out;
}

namespace {

// A socket listening on 127.0.0.1 at a free port; -1 when none can be had.
int ListenOnLoopback(int backlog, int* port) {
    // Port 0 in the zeroed address lets the kernel pick a free port, which getsockname then reads
    // back. Any failure closes the socket and throws.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        throw std::runtime_error("the raw test server cannot listen");
    }
    *port = ntohs(address.sin_port);
    return fd;
}

// Waits until fd is readable, up to sliceMs; false when it is not.
bool Readable(int fd, int sliceMs) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, sliceMs) > 0;
}

}  // namespace

// One step with no delay, and the connection closes after it. head and body are joined by a single
// CRLF, so head must end with its last header line's CRLF for the blank line to form.
RawScript RawScript::Answer(const std::string& head, const std::string& body) {
    return {{{0, head + "\r\n" + body}}, false};
}

// One step per byte, each waiting delayMs first: 3 bytes at 100 ms take about 300 ms.
RawScript RawScript::Trickle(const std::string& text, unsigned delayMs) {
    RawScript script;
    for (const char c : text) {
        script.steps.push_back({delayMs, std::string(1, c)});
    }
    return script;
}

struct TestRawServer::Impl {
    RawScript script;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    // Counts accepted connections, not those still waiting in the backlog.
    std::atomic<int> connections{0};
    std::thread acceptor;
    std::mutex mutex;
    std::vector<std::thread> workers;

    // Works like Stall: sleeps in whole slices and returns false once stopping is set; a delay of
    // 0 returns at once.
    bool Wait(unsigned ms) const {
        for (unsigned waited = 0; waited < ms && !stopping; waited += kStallSliceMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kStallSliceMs));
        }
        return !stopping;
    }

    void Serve(int fd) {
        // The request head, whatever it says.
        std::string head;
        char buffer[4096];
        // Reads until the blank line ends the head, 64 KiB have arrived, the peer closes or errs,
        // or the server stops. The bytes read are never used.
        while (!stopping && head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            if (!Readable(fd, kStallSliceMs)) {
                continue;
            }
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            head.append(buffer, static_cast<std::size_t>(got));
        }
        for (const RawStep& step : script.steps) {
            // A stop or a failed send ends the script early. MSG_NOSIGNAL makes a send to a closed
            // peer fail instead of raising SIGPIPE.
            if (!Wait(step.delayMs) ||
                ::send(fd, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL) < 0) {
                break;
            }
        }
        while (script.holdOpen && Wait(kStallSliceMs)) {
        }
        ::close(fd);
    }

    // Polls in slices so the stopping flag is seen. Each accepted connection gets its own worker
    // thread, added under mutex.
    void Accept() {
        while (!stopping) {
            if (!Readable(listener, kStallSliceMs)) {
                continue;
            }
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            ++connections;
            std::lock_guard<std::mutex> lock(mutex);
            workers.emplace_back([this, fd] { Serve(fd); });
        }
    }
};

TestRawServer::TestRawServer(RawScript script) : impl_(std::make_unique<Impl>()) {
    impl_->script = std::move(script);
    impl_->listener = ListenOnLoopback(16, &impl_->port);
    impl_->acceptor = std::thread([this] { impl_->Accept(); });
}

// The acceptor is joined first, so no worker is added while the others are joined; each worker
// notices stopping in its waits.
TestRawServer::~TestRawServer() {
    impl_->stopping = true;
    impl_->acceptor.join();
    for (std::thread& worker : impl_->workers) {
        worker.join();
    }
    ::close(impl_->listener);
}

std::string TestRawServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

int TestRawServer::Connections() const {
    return impl_->connections;
}

// A backlog of 0 holding one connection that is completed but never accepted leaves no room for
// another. If the connect fails, the constructor throws.
UnansweredPort::UnansweredPort() {
    listener_ = ListenOnLoopback(0, &port_);
    // The one connection the backlog holds, never accepted.
    filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    if (filler_ < 0 ||
        ::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("the unanswered port cannot be filled");
    }
}

UnansweredPort::~UnansweredPort() {
    ::close(filler_);
    ::close(listener_);
}

std::string UnansweredPort::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace vx::test
