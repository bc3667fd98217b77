/*
 * Prepares the address and headers of a request. SetRequestHeader looks for an equal name before
 * it appends, and ToAbsoluteUri lets libcurl's URL parser decide whether a text is already a URL
 * or a path to be made absolute and encoded.
 */
#include "platform/services/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

namespace platform {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Only a text with a scheme parses as a URL here; plain paths, relative or absolute, do not.
bool HasUrlScheme(std::string_view text) {
    // The flag admits schemes that libcurl itself cannot transfer, so such addresses are not
    // mistaken for paths.
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    // A string_view need not end in a null character, which c_str() guarantees.
    const std::string copy(text);
    return url && curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
}

std::string PercentEncodePath(const std::string& path) {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // Slashes stay, as they separate the path's parts; a space (0x20) becomes "%20".
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hexDigits[byte >> 4];
            encoded += hexDigits[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    const auto same =
        std::ranges::find_if(headers, [&](const auto& header) { return EqualsIgnoreCase(header.first, name); });
    if (same != headers.end()) {
        // The header keeps its place and the spelling of its first name.
        same->second = std::move(value);
        return;
    }
    headers.emplace_back(std::move(name), std::move(value));
}

std::string WebRequest::ToAbsoluteUri(std::string_view pathOrUrl) {
    if (HasUrlScheme(pathOrUrl)) {
        return std::string(pathOrUrl);
    }
    const auto absolute = std::filesystem::absolute(std::filesystem::path(pathOrUrl)).lexically_normal();
    return "file://" + PercentEncodePath(absolute.generic_string());
}

}  // namespace platform
