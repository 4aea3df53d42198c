/*
 * Runs HTTP GET requests through libcurl and hands the status, the Content-Length and the body to
 * an HttpResponseSink. Each session holds one easy handle, driven by its own multi handle. Get
 * resets the per-request State, sets the options, then polls in steps of kPollMs, so the abort
 * flag and the receive time-out are checked even while nothing arrives. The header callback
 * collects Content-Length lines for each answer and passes the final status and length on when the
 * headers end. The callbacks set stopped, malformed or responseSeen, and Get turns these and the
 * curl code into its result.
 */
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/http.h"

namespace vx::platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kBufferSize = 64 * 1024;
constexpr int kPollMs = 50;

// The process-wide defaults start from HttpTimeouts' own values. They are atomic, so
// SetDefaultHttpTimeouts can run on another thread.
std::atomic<unsigned> gConnectMs{HttpTimeouts{}.connectMs};
std::atomic<unsigned> gReceiveMs{HttpTimeouts{}.receiveMs};

// The transport's failure in the words of the platform's HTTP client.
const char* FailureText(CURLcode code) {
    // Codes not named here, including an abort by a callback, end up as an invalid answer.
    switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return http_texts::kCannotConnect;
        case CURLE_COULDNT_RESOLVE_HOST:
            return http_texts::kNameNotResolved;
        case CURLE_OPERATION_TIMEDOUT:
            return http_texts::kTimedOut;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
            return http_texts::kConnectionReset;
        default:
            // Answers that are no HTTP, header lines too long to hold,
            // nothing at all before the connection closed.
            return http_texts::kInvalidResponse;
    }
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Only the first strlen(prefix) bytes are compared, since header data from libcurl is not
// NUL-terminated.
bool StartsWithNoCase(const char* data, std::size_t size, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (size < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(data[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

void SetDefaultHttpTimeouts(const HttpTimeouts& timeouts) {
    gConnectMs = timeouts.connectMs;
    gReceiveMs = timeouts.receiveMs;
}

HttpTimeouts DefaultHttpTimeouts() {
    return {gConnectMs.load(), gReceiveMs.load()};
}

// curl_global_init runs once per process, however many sessions or threads call this.
void InitHttp() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct HttpSession::State {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;

    // Per request.
    HttpResponseSink* sink = nullptr;
    const std::atomic<bool>* abort = nullptr;
    // The Content-Length values of the answer being read; each is bounded
    // by libcurl's own header size limit.
    std::vector<std::string> contentLengths;
    bool responseSeen = false;
    bool stopped = false;
    bool malformed = false;
    // Receive time-out: the headers must be whole by connectedAt +
    // receive, then each block of the body must follow within receive.
    bool connected = false;
    bool headDone = false;
    Clock::time_point connectedAt;
    Clock::time_point lastBlock;

    bool AbortRequested() const { return abort != nullptr && abort->load(); }

    // Before the headers are complete, the clock runs from the moment of connection, so no receive
    // time-out applies before OnConnected has run.
    bool ReceiveTimedOut(Clock::duration receive) const {
        const auto now = Clock::now();
        if (headDone) {
            return now - lastBlock > receive;
        }
        return connected && now - connectedAt > receive;
    }

    // Installed as the pre-request callback, so it runs once the connection is made and before the
    // request is sent.
    static int OnConnected(void* user, char*, char*, int, int) {
        auto* state = static_cast<State*>(user);
        state->connected = true;
        state->connectedAt = Clock::now();
        return CURL_PREREQFUNC_OK;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* state = static_cast<State*>(user);
        const size_t bytes = size * count;
        // 15 is the length of "content-length:"; the value after it is trimmed of blanks and the
        // line end.
        if (StartsWithNoCase(data, bytes, "content-length:")) {
            state->contentLengths.push_back(Trim(std::string(data + 15, bytes - 15)));
        } else if (StartsWithNoCase(data, bytes, "http/")) {
            state->contentLengths.clear();
        } else if (bytes <= 2 && (bytes == 0 || data[0] == '\r' || data[0] == '\n')) {
            long status = 0;
            curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &status);
            if (status >= 100 && status < 200) {
                return bytes;  // an interim answer; the final one follows
            }
            state->headDone = true;
            state->lastBlock = Clock::now();
            const ContentLength length = ReadContentLength(std::vector<std::string_view>(
                state->contentLengths.begin(), state->contentLengths.end()));
            if (length.kind == ContentLength::Kind::Malformed) {
                state->malformed = true;
                // Returning fewer bytes than given makes libcurl abort the transfer; malformed
                // then makes Get report an invalid answer rather than a stop.
                return 0;
            }
            state->responseSeen = true;
            if (!state->sink->OnResponse(static_cast<int>(status), length)) {
                state->stopped = true;
                return 0;
            }
        }
        return bytes;
    }

    static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
        auto* state = static_cast<State*>(user);
        const size_t bytes = size * count;
        // Each block of the body restarts the receive timer.
        state->lastBlock = Clock::now();
        if (state->AbortRequested() || !state->sink->OnBody(data, bytes)) {
            state->stopped = true;
            return 0;
        }
        return bytes;
    }

    // Also called while no data flows, so an abort is noticed between blocks of the body.
    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* state = static_cast<State*>(user);
        if (state->AbortRequested()) {
            state->stopped = true;
            return 1;
        }
        return 0;
    }
};

// A failed init leaves a null handle, and Get then reports the failure.
HttpSession::HttpSession() : state_(std::make_unique<State>()) {
    InitHttp();
    state_->easy = curl_easy_init();
    state_->multi = curl_multi_init();
}

HttpSession::~HttpSession() {
    if (state_->multi != nullptr) {
        curl_multi_cleanup(state_->multi);
    }
    if (state_->easy != nullptr) {
        curl_easy_cleanup(state_->easy);
    }
}

HttpResult HttpSession::Get(const std::string& url, const HttpRequestOptions& options,
                            HttpResponseSink& sink, std::string* error) {
    State& s = *state_;
    if (s.easy == nullptr || s.multi == nullptr) {
        *error = "The HTTP facility could not be initialised";
        return HttpResult::Failed;
    }
    // A single State serves every request of the session, so all per-request fields are reset
    // here.
    s.sink = &sink;
    s.abort = options.abort;
    s.contentLengths.clear();
    s.responseSeen = false;
    s.stopped = false;
    s.malformed = false;
    s.connected = false;
    s.headDone = false;

    // Keeps the connection cache, so a second request reuses the connection.
    curl_easy_reset(s.easy);
    const std::string escaped = EscapeUrl(url);
    curl_easy_setopt(s.easy, CURLOPT_URL, escaped.c_str());
    curl_easy_setopt(s.easy, CURLOPT_HTTPGET, 1L);
    // No proxy option: libcurl takes the proxy from the environment
    // (http_proxy, no_proxy), the system's preconfigured settings here.
    curl_easy_setopt(s.easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(s.easy, CURLOPT_USERAGENT, "Internet Session");
    curl_easy_setopt(s.easy, CURLOPT_NOSIGNAL, 1L);
    // Only plain http URLs are accepted.
    curl_easy_setopt(s.easy, CURLOPT_PROTOCOLS_STR, "http");
    // Zero leaves libcurl's own connect time-out in place.
    if (options.timeouts.connectMs > 0) {
        curl_easy_setopt(s.easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(options.timeouts.connectMs));
    }
    curl_easy_setopt(s.easy, CURLOPT_PREREQFUNCTION, &State::OnConnected);
    curl_easy_setopt(s.easy, CURLOPT_PREREQDATA, &s);
    curl_easy_setopt(s.easy, CURLOPT_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(s.easy, CURLOPT_HEADERFUNCTION, &State::OnHeader);
    curl_easy_setopt(s.easy, CURLOPT_HEADERDATA, &s);
    curl_easy_setopt(s.easy, CURLOPT_WRITEFUNCTION, &State::OnWrite);
    curl_easy_setopt(s.easy, CURLOPT_WRITEDATA, &s);
    curl_easy_setopt(s.easy, CURLOPT_XFERINFOFUNCTION, &State::OnProgress);
    curl_easy_setopt(s.easy, CURLOPT_XFERINFODATA, &s);
    // Without NOPROGRESS set to 0, the progress callback never runs.
    curl_easy_setopt(s.easy, CURLOPT_NOPROGRESS, 0L);
    curl_slist* headers = nullptr;
    if (options.noCache) {
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
    }
    curl_easy_setopt(s.easy, CURLOPT_HTTPHEADER, headers);
    if (options.useCredentials) {
        curl_easy_setopt(s.easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(s.easy, CURLOPT_USERNAME, options.user.c_str());
        curl_easy_setopt(s.easy, CURLOPT_PASSWORD, options.password.c_str());
    }

    // The multi interface drives the one easy handle so that the abort flag
    // and the receive time-out are seen within kPollMs even while the
    // server sends nothing.
    const auto receive = std::chrono::milliseconds(options.timeouts.receiveMs);
    CURLcode code = CURLE_OK;
    curl_multi_add_handle(s.multi, s.easy);
    for (;;) {
        int running = 0;
        if (curl_multi_perform(s.multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        // When nothing is running, the code comes from the done message for this handle. With no
        // message the code stays CURLE_OK, which counts as success only if an answer was seen.
        if (running == 0) {
            int left = 0;
            code = CURLE_OK;
            while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == s.easy) {
                    code = msg->data.result;
                }
            }
            break;
        }
        if (s.AbortRequested()) {
            s.stopped = true;
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // A receiveMs of zero turns this check off.
        if (options.timeouts.receiveMs > 0 && s.ReceiveTimedOut(receive)) {
            code = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        curl_multi_poll(s.multi, nullptr, 0, kPollMs, nullptr);
    }
    // The handle is removed on every path so the next Get can add it again, and the header list is
    // detached before it is freed.
    curl_multi_remove_handle(s.multi, s.easy);
    curl_easy_setopt(s.easy, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    s.sink = nullptr;

    // A stop by the sink or by the abort flag takes precedence over any curl code.
    if (s.stopped) {
        return HttpResult::Stopped;
    }
    if (code == CURLE_OK && s.responseSeen) {
        return HttpResult::Completed;
    }
    // A malformed Content-Length, or no answer at all, is an invalid answer.
    *error = s.malformed || code == CURLE_OK ? http_texts::kInvalidResponse : FailureText(code);
    return HttpResult::Failed;
}

}  // namespace vx::platform
