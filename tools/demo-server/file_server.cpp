/*
 * Serves the files below one server's root through httplib, and answers the control addresses that
 * switch the fault both servers share. ServeFile asks the FaultSwitch which fault applies,
 * resolves the path and logs one line. It then answers in one of three ways: with an error, with
 * the whole body, or with a content provider that paces chunks through Pacer and stops early for a
 * cut body. InstallHandlers registers the control route before the catch-all, and httplib tries
 * handlers in registration order, so /_demo paths never reach ServeFile.
 */
#include "file_server.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "throttle.h"

namespace vx::demo {

namespace fs = std::filesystem;

namespace {

std::string ContentType(const std::string& path) {
    // Only the last extension counts, and it is compared case-sensitively: "a.HTML" gets
    // application/octet-stream.
    const std::string ext = fs::path(path).extension().string();
    if (ext == ".htm" || ext == ".html") {
        return "text/html";
    }
    if (ext == ".txt" || ext == ".ini") {
        return "text/plain";
    }
    if (ext == ".pdf") {
        return "application/pdf";
    }
    if (ext == ".rtf") {
        return "application/rtf";
    }
    if (ext == ".zip") {
        return "application/zip";
    }
    return "application/octet-stream";
}

// The file below root that a request path names; empty when the path
// leaves the root or names no regular file.
std::string Resolve(const std::string& root, const std::string& requestPath) {
    // relative_path drops the leading '/' and lexically_normal folds ".." steps. So "/a/../../x"
    // becomes "../x" and is rejected by the first-component check, and "/" becomes empty and is
    // rejected as well.
    const fs::path relative = fs::path(requestPath).relative_path().lexically_normal();
    if (relative.empty() || *relative.begin() == "..") {
        return {};
    }
    const fs::path file = fs::path(root) / relative;
    std::error_code ec;
    // The error_code overload turns a missing or unreadable file into an empty result, and so a
    // 404, instead of an exception.
    return fs::is_regular_file(file, ec) ? file.string() : std::string();
}

std::shared_ptr<std::string> Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream data;
    // The whole file is read into memory. The shared pointer lets the content-provider lambda keep
    // the body alive after this handler has returned.
    data << in.rdbuf();
    return std::make_shared<std::string>(data.str());
}

void ServeFile(const ServerSettings& s, const httplib::Request& req, httplib::Response& res) {
    const FaultMode fault = s.faults->For(s.name, req.path);
    const std::string file = Resolve(s.root, req.path);
    auto log = [&](int status, std::size_t bytes) {
        s.log->Write(
            "[" + s.name + "] " + req.method + " " + req.path + " " + std::to_string(status) + " " +
            std::to_string(bytes) + " bytes" +
            (fault == FaultMode::kNone ? "" : " (simulated " + FaultModeName(fault) + ")"));
    };
    // Simulated status faults take effect before the path is checked, so they apply even to paths
    // that do not exist.
    if (fault == FaultMode::kNotFound || fault == FaultMode::kServerError) {
        res.status = fault == FaultMode::kNotFound ? 404 : 500;
        res.set_content(res.status == 404 ? "Not Found\n" : "Internal Server Error\n",
                        "text/plain");
        log(res.status, res.body.size());
        return;
    }
    if (file.empty()) {
        res.status = 404;
        res.set_content("Not Found\n", "text/plain");
        log(404, res.body.size());
        return;
    }
    auto body = Load(file);
    // Logged now with the full file size, even when a slow body finishes later or a cut body is
    // sent only in part.
    log(200, body->size());
    // A slow body trickles at its own rate; every other body keeps to the
    // server's limit, if any.
    const std::size_t rate = fault == FaultMode::kSlow
                                 ? std::max<std::size_t>(1, s.slowBytesPerSecond)
                                 : s.bytesPerSecond;
    // With no fault and no limit, the body is handed to httplib in one piece and no provider or
    // pacer is created.
    if (fault == FaultMode::kNone && rate == 0) {
        res.set_content(*body, ContentType(file));
        return;
    }
    // Rate 0 here means a cut body without a limit: it goes out in 64 KiB chunks, and a Pacer with
    // rate 0 never waits. With rate 16384, chunks are 819 bytes.
    const std::size_t chunk = rate == 0 ? 64 * 1024 : PacedChunkSize(rate);
    // For a cut body, Content-Length stays at the full size while only half is sent: 1000 bytes
    // promised, 500 sent.
    const std::size_t limit = fault == FaultMode::kCut ? body->size() / 2 : body->size();
    auto pacer = std::make_shared<Pacer>(rate);
    res.set_content_provider(body->size(), ContentType(file),
                             [body, chunk, limit, pacer](std::size_t offset, std::size_t length,
                                                         httplib::DataSink& sink) {
                                 if (offset >= limit) {
                                     return false;  // a cut body: the connection closes early
                                 }
                                 // Each write is bounded by the chunk size, by what httplib asks
                                 // for, and by what is left before the limit.
                                 const std::size_t n = std::min({chunk, length, limit - offset});
                                 // Sleeps until offset bytes are due at the rate, counted from the
                                 // first chunk of this response.
                                 pacer->WaitFor(offset);
                                 return sink.write(body->data() + offset, n);
                             });
}

void Control(const ServerSettings& s, const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/_demo/fail") {
        Fault fault;
        if (!ParseFaultMode(req.get_param_value("mode"), &fault.mode)) {
            res.status = 400;
            res.set_content("mode must be none, 404, 500, slow or cut\n", "text/plain");
            return;
        }
        fault.match = req.get_param_value("match");
        fault.server = req.get_param_value("server");
        // The whole fault is replaced, so a match or server parameter left out of the request
        // becomes empty, meaning any path or either server.
        s.faults->Set(fault);
        s.log->Write("[" + s.name + "] failure mode set to " + FaultModeName(fault.mode) +
                     (fault.match.empty() ? "" : " for paths containing \"" + fault.match + "\"") +
                     (fault.server.empty() ? "" : " on the " + fault.server + " server"));
    }
    // /_demo/status, any other /_demo path, and a successful /_demo/fail all reply with the
    // current fault. An invalid mode has already returned 400 and left the fault unchanged.
    const Fault f = s.faults->Get();
    res.set_content(
        "mode=" + FaultModeName(f.mode) + "\nmatch=" + f.match + "\nserver=" + f.server + "\n",
        "text/plain");
}

}  // namespace

void InstallHandlers(httplib::Server& server, const ServerSettings& settings) {
    // The settings are copied into each lambda, but faults and log are raw pointers, so those
    // objects must outlive the server.
    server.Get("/_demo/.*", [settings](const httplib::Request& req, httplib::Response& res) {
        Control(settings, req, res);
    });
    server.Get(".*", [settings](const httplib::Request& req, httplib::Response& res) {
        ServeFile(settings, req, res);
    });
}

}  // namespace vx::demo
