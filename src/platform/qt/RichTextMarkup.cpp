/*
 * Scans the text once, left to right, and writes HTML as it goes. In rich mode ToHtml hands what
 * stands between a '<' and the next '>' to TranslateTag and replaces a known tag whole. Anything
 * else goes through AppendEscaped character by character, so an unknown tag shows as literal text.
 */
#include "platform/qt/RichTextMarkup.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace platform {

namespace {

void AppendEscaped(std::string& out, char c) {
    switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\n':
            out += "<br>";
            break;
        // Dropped, so a CR LF pair gives one break, from its '\n'.
        case '\r':
            break;
        default:
            out += c;
    }
}

bool IsHexColor(std::string_view value) {
    // Lengths for #RRGGBB and #RRGGBBAA. The lambda takes unsigned char because isxdigit is
    // undefined for negative values.
    return (value.size() == 7 || value.size() == 9) && value[0] == '#' &&
           std::all_of(value.begin() + 1, value.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool IsSize(std::string_view value) {
    // "24" and "9999" pass; "12345", "-3" and "1.5" do not, and their tags stay visible.
    return !value.empty() && value.size() <= 4 &&
           std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// #RRGGBBAA becomes an rgba() colour, which Qt's style parser understands.
std::string CssColor(std::string_view value) {
    if (value.size() == 7) {
        return std::string(value);
    }
    // Cannot throw, since IsHexColor has checked the digits: #FF000080 gives rgba(255,0,0,128).
    const auto hex = [&](std::size_t at) { return std::stoi(std::string(value.substr(at, 2)), nullptr, 16); };
    return "rgba(" + std::to_string(hex(1)) + "," + std::to_string(hex(3)) + "," + std::to_string(hex(5)) + "," +
           std::to_string(hex(7)) + ")";
}

std::optional<std::string> TranslateTag(std::string_view tag) {
    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
        return "<" + std::string(tag) + ">";
    }
    if (tag == "/color" || tag == "/size") {
        return "</span>";
    }
    if (tag.starts_with("color=") && IsHexColor(tag.substr(6))) {
        return "<span style=\"color:" + CssColor(tag.substr(6)) + "\">";
    }
    if (tag.starts_with("size=") && IsSize(tag.substr(5))) {
        return "<span style=\"font-size:" + std::string(tag.substr(5)) + "px\">";
    }
    return std::nullopt;
}

}  // namespace

std::string RichTextMarkup::ToHtml(std::string_view text, bool richText) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (richText && text[i] == '<') {
            const auto close = text.find('>', i);
            if (close != std::string_view::npos) {
                if (const auto html = TranslateTag(text.substr(i + 1, close - i - 1))) {
                    out += *html;
                    // The loop's ++i then steps past the '>'.
                    i = close;
                    continue;
                }
            }
        }
        AppendEscaped(out, text[i]);
    }
    return out;
}

}  // namespace platform
