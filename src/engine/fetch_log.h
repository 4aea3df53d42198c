#pragma once
// The run log's entries of one transfer: its start, and its end with the
// address, the bytes received of how many, the time taken and the result.
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/http_fetch.h"

namespace vx {

// "completed", "aborted", "failed: REASON", ...
std::string FetchOutcomeText(const FetchResult& fetched);

class FetchLog {
  public:
    // Logs the start of the transfer of url.
    explicit FetchLog(std::string url);
    // Follows the transfer through the request's callbacks (wrapping those
    // it already has).
    void Watch(FetchRequest& request);
    // Logs the end; target: where a completed file went.
    void Finish(const FetchResult& fetched, const std::string& target);

  private:
    std::string url_;
    std::chrono::steady_clock::time_point start_;
    std::int64_t total_ = -1;
    std::int64_t received_ = 0;
};

}  // namespace vx
