#pragma once
// printf-style formatting of the dialogs' texts ("%d", "%ld", "%s").
#include <cstdio>
#include <string>

namespace vx {

template <typename... Args>
std::string FormatText(const char* format, Args... args) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

}  // namespace vx
