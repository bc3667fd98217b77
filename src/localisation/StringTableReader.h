#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace PelmoLib::Localize {

// Reads a string table: UTF-8 text, after any leading byte-order marks, holding one JSON object whose members are
// all strings. Ill-formed UTF-8 becomes U+FFFD with one warning naming the table; anything else that is not such an
// object throws.
class StringTableReader {
  public:
    static std::unordered_map<std::string, std::string> Read(std::span<const std::uint8_t> bytes,
                                                             const std::string& address);
};

}  // namespace PelmoLib::Localize
