/*
 * Brings hash keys into the one form in which they can be compared, whether they come as bytes, as
 * a text file or as the digest of a file. All three routes end in GetFormattedHashKey, so a key
 * written with capitals or dashes equals one computed here. The two text routes first pass through
 * Decode, which refuses malformed UTF-8.
 */
#include "hazard_data/HashKeyUtility.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"

namespace PelmoLib::Utils {

namespace {

constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is malformed; the check also keeps text[i +
        // k] in range.
        if (i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E3 81 82 starts as 0x3, becomes 0xC1 and ends
            // as 0x3042.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Indexed by sequence length. C0 80 decodes to 0 in two bytes, which is below 0x80, so it
        // is refused as overlong.
        static constexpr std::array<std::uint32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// The encoding is not looked at, since UTF8 is the only value of the enum.
std::string Decode(std::string text, HashKeyUtility::Encoding) {
    if (!IsValidUtf8(text)) {
        throw platform::FormatException("The hash key is not valid UTF-8 text.");
    }
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw platform::IOException("Could not open file: " + path);
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw platform::IOException("Could not read file: " + path);
    }
    return bytes;
}

}  // namespace

std::string HashKeyUtility::GetSHA256HashKeyFromBytes(std::span<const std::uint8_t> hashKeyBytes, Encoding encoding) {
    return GetFormattedHashKey(Decode(std::string(hashKeyBytes.begin(), hashKeyBytes.end()), encoding));
}

std::string HashKeyUtility::LoadSHA256HashKey(const std::string& hashKeyFilePath, Encoding encoding) {
    std::string text = ReadFile(hashKeyFilePath);
    // The mark is itself valid UTF-8, so Decode would let it through and the key would match no
    // other.
    if (text.starts_with(utf8Bom)) {
        text.erase(0, utf8Bom.size());
    }
    return GetFormattedHashKey(Decode(std::move(text), encoding));
}

std::string HashKeyUtility::CreateSHA256HashKeyFromFile(const std::string& hashTargetPath) {
    std::ifstream in(hashTargetPath, std::ios::binary);
    if (!in) {
        throw platform::IOException("Could not open file: " + hashTargetPath);
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        throw platform::InvalidOperationException("SHA-256 is not available.");
    }
    std::vector<char> buffer(1 << 16);
    // The last read comes up short and ends the loop, but its bytes still count: a file of 100000
    // bytes is hashed as 65536 and then 34464.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (in.gcount() > 0) {
            EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(in.gcount()));
        }
    }
    // Reaching the end sets the eof and fail bits only; bad means a real read error, and a digest
    // of part of the file must not be returned.
    if (in.bad()) {
        throw platform::IOException("Could not read file: " + hashTargetPath);
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int digestLength = 0;
    EVP_DigestFinal_ex(context.get(), digest.data(), &digestLength);
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < digestLength; ++i) {
        // High half first, so 0xAF becomes "af".
        hex += hexDigits[digest[i] >> 4];
        hex += hexDigits[digest[i] & 0x0F];
    }
    return GetFormattedHashKey(hex);
}

// Changes ASCII letters only: "AB-cd" gives "abcd". A trailing line break stays and makes two keys
// differ.
std::string HashKeyUtility::GetFormattedHashKey(std::string_view hashKey) {
    std::string formatted;
    formatted.reserve(hashKey.size());
    for (const char c : hashKey) {
        if (c == '-') {
            continue;
        }
        formatted += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return formatted;
}

}  // namespace PelmoLib::Utils
