#include <curl/curl.h>

#include <cctype>
#include <cstdlib>

#include "platform/http.h"

namespace vx::platform {

std::string EscapeUrl(const std::string& url) {
    static const char* kHex = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(url.size());
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

bool ParseHttpUrl(const std::string& url, HttpUrl* parts) {
    InitHttp();
    CURLU* handle = curl_url();
    if (handle == nullptr) {
        return false;
    }
    bool ok = curl_url_set(handle, CURLUPART_URL, EscapeUrl(url).c_str(),
                           CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    HttpUrl result;
    auto part = [&](CURLUPart which, std::string* out, unsigned flags) {
        char* text = nullptr;
        if (curl_url_get(handle, which, &text, flags) != CURLUE_OK) {
            return false;
        }
        *out = text;
        curl_free(text);
        return true;
    };
    std::string port;
    ok = ok && part(CURLUPART_SCHEME, &result.scheme, 0) && part(CURLUPART_HOST, &result.host, 0);
    if (ok) {
        for (char& c : result.scheme) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (part(CURLUPART_PORT, &port, CURLU_DEFAULT_PORT)) {
            result.port = std::atoi(port.c_str());
        }
        std::string path, query;
        part(CURLUPART_PATH, &path, 0);
        result.path = path.empty() ? "/" : path;
        if (part(CURLUPART_QUERY, &query, 0)) {
            result.path += "?" + query;
        }
    }
    curl_url_cleanup(handle);
    if (ok) {
        *parts = result;
    }
    return ok;
}

}  // namespace vx::platform
