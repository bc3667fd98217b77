#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace PelmoLib::Utils {

// Hash keys of database packages: texts compared after normalisation, never recomputed by the app.
class HashKeyUtility {
  public:
    // Text encodings a hash-key file may be read with.
    enum class Encoding { UTF8 };

    static constexpr std::string_view sha256Ext = ".sha256";
    // A hash-key file holds a few dozen bytes; a longer answer is no hash key and is not read.
    static constexpr std::uint64_t maxHashKeyBytes = 1024;

    // Decodes the bytes as they stand (a byte-order mark stays part of the text) and normalises them.
    // Throws platform::FormatException when the bytes are not valid in the encoding.
    static std::string GetSHA256HashKeyFromBytes(std::span<const std::uint8_t> hashKeyBytes, Encoding encoding);

    // Reads the whole file as text (a leading byte-order mark is dropped, as text readers do) and
    // normalises it. Throws platform::IOException when the file cannot be read.
    static std::string LoadSHA256HashKey(const std::string& hashKeyFilePath, Encoding encoding);

    // SHA-256 of the file's bytes: 64 lower-case hexadecimal digits.
    static std::string CreateSHA256HashKeyFromFile(const std::string& hashTargetPath);

    // Lower-cases the text and removes every "-"; no trimming.
    static std::string GetFormattedHashKey(std::string_view hashKey);
};

}  // namespace PelmoLib::Utils
