/*
 * Downloads one HTTP URL into a temporary file and moves the file into its cache entry.
 * FetchToFile validates the URL and issues a GET. FileSink writes the body to the temporary file
 * only on a 200 answer and reports the total and running byte counts through the request's
 * callbacks. After a 401, the request is retried once with prompted credentials. The sink's flags,
 * the transport result and the status are then mapped to one FetchOutcome. The abort flag is
 * checked before each request, in every sink callback and after the transfer.
 */
#include "engine/http_fetch.h"

#include "engine/custom_error.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/output_file.h"
#include "ui/host.h"

namespace vx {

namespace {

constexpr int kStatusOk = 200;
constexpr int kStatusUnauthorized = 401;

// Takes the answer: the body goes into the temporary file only after a 200.
class FileSink : public platform::HttpResponseSink {
  public:
    explicit FileSink(const FetchRequest& request) : request_(request) {}

    // Returning false refuses the body. Non-200 is tested first, so an error answer never creates
    // the file; then abort; then the file is created before onTotal fires. An unknown
    // Content-Length is reported as 0.
    bool OnResponse(int status, const platform::ContentLength& length) override {
        status_ = status;
        if (status != kStatusOk) {
            return false;  // the body of an error answer is never wanted
        }
        if (Aborted()) {
            aborted_ = true;
            return false;
        }
        if (!file_.Create(request_.tempFile)) {
            fileError_ = true;
            return false;
        }
        if (request_.onTotal) {
            request_.onTotal(length.kind == platform::ContentLength::Kind::Known ? length.value
                                                                                 : 0);
        }
        return true;
    }

    // written_ grows only after a successful write, so onWritten receives the running total of
    // bytes written so far.
    bool OnBody(const char* data, std::size_t size) override {
        if (Aborted()) {
            aborted_ = true;
            return false;
        }
        if (!file_.Write(data, size)) {
            fileError_ = true;
            return false;
        }
        written_ += static_cast<std::int64_t>(size);
        if (request_.onWritten) {
            request_.onWritten(written_);
        }
        return true;
    }

    bool Aborted() const { return request_.abort != nullptr && request_.abort->load(); }
    bool CloseFile() { return file_.Close(); }

    int status_ = 0;
    bool aborted_ = false;
    bool fileError_ = false;

  private:
    const FetchRequest& request_;
    platform::OutputFile file_;
    std::int64_t written_ = 0;
};

// A custom error with the given code and no text.
FetchResult Custom(int code) {
    return {FetchOutcome::CustomError, code, {}};
}

}  // namespace

// Returns false without trying when the source is missing. An existing destination has its archive
// attribute set, then the move replaces it and writes through.
bool MoveCacheFile(const std::string& from, const std::string& to) {
    if (!platform::PathExists(from)) {
        return false;
    }
    if (platform::PathExists(to)) {
        platform::SetArchiveAttribute(to);
    }
    return platform::MoveFileEx(from, to,
                                platform::kMoveReplaceExisting | platform::kMoveWriteThrough);
}

FetchResult FetchToFile(const FetchRequest& request) {
    platform::HttpUrl url;
    // Unparsable URLs and URLs without a host are refused. Only the plain http scheme passes, so
    // https gives kErrorNotHttp.
    if (!platform::ParseHttpUrl(request.url, &url) || url.host.empty()) {
        return Custom(kErrorInvalidUrl);
    }
    if (url.scheme != "http") {
        return Custom(kErrorNotHttp);
    }
    const auto aborted = [&] { return request.abort != nullptr && request.abort->load(); };

    platform::HttpSession session;
    platform::HttpRequestOptions options;
    options.noCache = request.bypassCache;
    options.abort = request.abort;
    if (aborted()) {
        return {FetchOutcome::Aborted, 0, {}};
    }

    FileSink sink(request);
    std::string error;
    platform::HttpResult result = session.Get(request.url, options, sink, &error);
    // A 401 on a transfer that did not fail leads to a credentials prompt. A missing host or a
    // declined prompt gives kErrorLoginRejected. status_ is reset so that the second answer's
    // status is the one judged.
    if (result != platform::HttpResult::Failed && sink.status_ == kStatusUnauthorized) {
        if (aborted()) {
            return {FetchOutcome::Aborted, 0, {}};
        }
        ui::Credentials credentials;
        if (request.host == nullptr ||
            !request.host->PromptCredentials(request.url, &credentials)) {
            return Custom(kErrorLoginRejected);
        }
        // One more request with the credentials; no second round.
        options.useCredentials = true;
        options.user = credentials.user;
        options.password = credentials.password;
        sink.status_ = 0;
        result = session.Get(request.url, options, sink, &error);
    }

    // The order of checks is abort, then file error, then transport failure, then status.
    if (sink.aborted_ || (result == platform::HttpResult::Stopped && aborted())) {
        sink.CloseFile();
        return {FetchOutcome::Aborted, 0, {}};
    }
    if (sink.fileError_) {
        sink.CloseFile();
        return {FetchOutcome::FileError, 0, {}};
    }
    if (result == platform::HttpResult::Failed) {
        // Also a body that ended before its Content-Length: the partial
        // temporary file never becomes the cache entry.
        sink.CloseFile();
        return {FetchOutcome::InternetFailure, 0, error};
    }
    const int status = sink.status_;
    // Statuses 301, 302 and 303 become kErrorRedirection. Any other non-200 status is returned as
    // its own code, so a 404 gives Custom(404).
    if (status == 301 || status == 302 || status == 303) {
        return Custom(kErrorRedirection);
    }
    if (status != kStatusOk) {
        return Custom(status);
    }
    // The file must close successfully before the move; a failed close counts as a FileError.
    if (!sink.CloseFile()) {
        return {FetchOutcome::FileError, 0, {}};
    }
    if (!MoveCacheFile(request.tempFile, request.targetFile)) {
        return {FetchOutcome::MoveFailed, 0, {}};
    }
    return {FetchOutcome::Done, 0, {}};
}

}  // namespace vx
