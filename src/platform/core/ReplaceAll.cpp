/*
 * Edits its own copy of the text, searching forward from the end of each replacement.
 */
#include "platform/core/ReplaceAll.h"

namespace platform {

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty from would match at every position and the loop would not end.
    if (from.empty()) {
        return text;
    }
    // Skipping the inserted text lets "a" become "aa" without endless growth: "aba" gives "aabaa".
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace platform
