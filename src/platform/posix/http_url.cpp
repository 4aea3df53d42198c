/*
 * Splits an HTTP-style URL into scheme, host, port and a path that carries the query, using
 * libcurl's URL API. EscapeUrl percent-encodes control, space and non-ASCII bytes so that libcurl
 * accepts the text. ParseHttpUrl refuses a URL whose authority has no host before libcurl sees it.
 * It then lower-cases the scheme, fills in the scheme's default port, and uses "/" when the path
 * is empty. The output is written only when the scheme and host were read and the host is
 * non-empty.
 */
#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/http.h"

namespace vx::platform {

std::string EscapeUrl(const std::string& url) {
    static const char* kHex = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(url.size());
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes up to and including space and from 0x7F upward are encoded; every other byte
        // passes through, '%' included, so an existing "%20" stays as it is. A tab (0x09) becomes
        // "%09" and byte 0xE9 becomes "%E9".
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

namespace {

// The host between "scheme://" (and any "user@") and the port, path, query
// or fragment; empty when the URL names none.
std::string_view AuthorityHost(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return {};
    }
    std::string_view authority = url.substr(scheme + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (!authority.empty() && authority.front() == '[') {
        return authority.substr(0, authority.find(']') + 1);  // an IPv6 address
    }
    return authority.substr(0, authority.find(':'));
}

}  // namespace

bool ParseHttpUrl(const std::string& url, HttpUrl* parts) {
    InitHttp();
    if (AuthorityHost(url).empty()) {
        return false;
    }
    CURLU* handle = curl_url();
    if (handle == nullptr) {
        return false;
    }
    bool ok = curl_url_set(handle, CURLUPART_URL, EscapeUrl(url).c_str(),
                           CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    HttpUrl result;
    // Copies one part out of the handle and frees libcurl's copy; returns false when libcurl has
    // no such part, and *out is then left untouched.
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
        // CURLU_DEFAULT_PORT makes libcurl report the scheme's default port, such as 443 for
        // https, when the URL names none.
        if (part(CURLUPART_PORT, &port, CURLU_DEFAULT_PORT)) {
            result.port = std::atoi(port.c_str());
        }
        std::string path, query;
        part(CURLUPART_PATH, &path, 0);
        result.path = path.empty() ? "/" : path;
        // The query is appended back, so the path holds the request target, for example "/a?b=1";
        // a fragment is never added.
        if (part(CURLUPART_QUERY, &query, 0)) {
            result.path += "?" + query;
        }
    }
    curl_url_cleanup(handle);
    // Checked after the cleanup so that the handle is freed on every path once it exists.
    ok = ok && !result.host.empty();
    if (ok) {
        *parts = result;
    }
    return ok;
}

}  // namespace vx::platform
