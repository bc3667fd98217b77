/*
 * Percent-encodes a text through curl_easy_escape and turns a null result into std::bad_alloc.
 */
#include "platform/services/UrlText.h"

#include <curl/curl.h>

#include <memory>
#include <new>

namespace platform {

std::string PercentEncodeComponent(std::string_view text) {
    // Given length 0, curl would call strlen on the pointer instead.
    if (text.empty()) {
        return {};
    }
    const std::unique_ptr<char, decltype(&curl_free)> encoded(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
    if (!encoded) {
        throw std::bad_alloc();
    }
    return encoded.get();
}

}  // namespace platform
