/*
 * Maps a download error code to its message. The four negative codes of the download have fixed
 * texts. Any positive code is an HTTP status, so 404 gives "Server responded with HTTP error -
 * 404". Zero and any other negative code get the generic text.
 */
#include "engine/custom_error.h"

namespace vx {

std::string CustomErrorText(int code) {
    switch (code) {
        case kErrorInvalidUrl:
            return "Error - Invalid URL";
        case kErrorNotHttp:
            return "Error - Server does not provide HTTP service";
        case kErrorLoginRejected:
            return "Error - Login rejected by the server";
        case kErrorRedirection:
            return "Error - Server Redirection";
        default:
            break;
    }
    if (code > 0) {
        return "Server responded with HTTP error - " + std::to_string(code);
    }
    return "Unexpected error";
}

}  // namespace vx
