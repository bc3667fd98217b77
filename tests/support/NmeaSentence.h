#pragma once

#include <cstdio>
#include <string>

namespace testsupport {

// An NMEA 0183 sentence with its checksum: "$" + body + "*" + two hex digits + CR LF.
inline std::string NmeaSentence(const std::string& body) {
    unsigned sum = 0;
    for (const char c : body) sum ^= static_cast<unsigned char>(c);
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", sum & 0xFFu);
    return "$" + body + "*" + hex + "\r\n";
}

}  // namespace testsupport
