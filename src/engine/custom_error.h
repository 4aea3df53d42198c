#pragma once
// The error codes a download raises itself (the CCustomException codes of
// the download worker) and their texts.
#include <string>

namespace vx {

inline constexpr int kErrorInvalidUrl = -1001;
inline constexpr int kErrorNotHttp = -1002;
inline constexpr int kErrorLoginRejected = -1003;
inline constexpr int kErrorRedirection = -1004;
// A positive code is the HTTP status of an answer other than 200.

// "Error - Invalid URL", ..., "Server responded with HTTP error - %d",
// "Unexpected error" for any other code.
std::string CustomErrorText(int code);

}  // namespace vx
