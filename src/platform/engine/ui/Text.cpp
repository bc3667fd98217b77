/*
 * Writes a text's own settings into the JSON dump after the base graphic's, with the enums as
 * plain integers.
 */
#include "platform/engine/ui/Text.h"

#include <nlohmann/json.hpp>

namespace platform {

void Text::Dump(nlohmann::json& out) const {
    Graphic::Dump(out);
    out["text"] = text;
    out["font"] = font;
    out["fontSize"] = fontSize;
    out["fontStyle"] = static_cast<int>(fontStyle);
    out["alignment"] = static_cast<int>(alignment);
}

}  // namespace platform
