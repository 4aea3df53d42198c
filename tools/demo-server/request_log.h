#pragma once
// One line per request: time, server, method, path, status, bytes, fault.
#include <cstdio>
#include <mutex>
#include <string>

namespace vx::demo {

class RequestLog {
  public:
    // Appends to 'path'; empty: standard error.
    explicit RequestLog(const std::string& path);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void Write(const std::string& line);

  private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool own_ = false;
};

}  // namespace vx::demo
