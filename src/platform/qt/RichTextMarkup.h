#pragma once

#include <string>
#include <string_view>

namespace platform {

// Turns the engine's rich-text subset into the HTML subset that Qt's text documents lay out.
class RichTextMarkup {
  public:
    // Escapes everything else, so a text can never inject its own markup; line breaks become <br>.
    static std::string ToHtml(std::string_view text, bool richText);
};

}  // namespace platform
