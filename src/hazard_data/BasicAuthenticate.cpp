/*
 * Builds the header value in two steps, text to ISO-8859-1 bytes and bytes to Base64, after
 * missing or empty credentials have been turned away.
 */
#include "hazard_data/BasicAuthenticate.h"

#include <iconv.h>
#include <openssl/evp.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"

namespace QUVO_Base {
namespace {

// Strict conversion: iconv refuses what has no ISO-8859-1 byte and input that is not UTF-8.
std::string ToLatin1(const std::string& utf8) {
    const iconv_t converter = iconv_open("ISO-8859-1", "UTF-8");
    // iconv_open reports failure as -1, not null, so this test comes before the handle gets its
    // owner.
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw platform::InvalidOperationException("ISO-8859-1 conversion is not available.");
    }
    std::unique_ptr<void, decltype(&iconv_close)> closer(converter, &iconv_close);
    std::string input = utf8;
    // The input size is enough, as no character grows: "é" takes two bytes in UTF-8 and one here.
    std::string output(input.size(), '\0');
    char* in = input.data();
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
        throw platform::ArgumentException(errno == EILSEQ ? "Credentials hold a character outside ISO-8859-1."
                                                          : "Credentials are not valid UTF-8 text.");
    }
    // Cuts off the unused tail, one byte for "é".
    output.resize(output.size() - outLeft);
    return output;
}

std::string Base64(const std::string& bytes) {
    // Each started group of three bytes gives four characters, plus one for the terminating zero:
    // 4 bytes need 8 + 1.
    std::vector<unsigned char> encoded(4 * ((bytes.size() + 2) / 3) + 1);
    const int length = EVP_EncodeBlock(encoded.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    // The returned length leaves out the terminating zero.
    return std::string(reinterpret_cast<const char*>(encoded.data()), static_cast<size_t>(length));
}

}  // namespace

std::optional<std::string> BasicAuthenticate(const std::optional<std::string>& username,
                                             const std::optional<std::string>& password) {
    if (!username || !password || username->empty() || password->empty()) {
        return std::nullopt;
    }
    return "Basic " + Base64(ToLatin1(*username + ":" + *password));
}

}  // namespace QUVO_Base
