/*
 * Loads whole files and cuts text into pieces. The pieces are views into the caller's text, which
 * must outlive them.
 */
#include "platform/core/TextFields.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Exceptions.h"

namespace platform {

std::string ReadTextFile(const std::string& path, std::string_view what) {
    // Binary mode keeps "\r\n" as stored.
    std::ifstream in(path, std::ios::binary);
    // A folder opens, and then reads as empty.
    std::error_code error;
    if (!in || std::filesystem::is_directory(path, error)) {
        throw IOException("cannot read the " + std::string(what) + " \"" + path + "\"");
    }
    std::ostringstream text;
    // An empty file sets only the failbit of text, so the result is still "".
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    // For "a,,b" begin goes 0, 2, 3. A trailing separator adds an empty last field, and empty text
    // gives one empty field.
    for (std::size_t begin = 0;;) {
        const std::size_t end = text.find(separator, begin);
        fields.push_back(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) {
            return fields;
        }
        begin = end + 1;
    }
}

std::string_view TrimText(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    // The last search cannot fail once first is found: " ab " has first 1, last 2, length 2.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace platform
