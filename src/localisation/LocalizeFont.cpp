/*
 * Switches a text's font settings by language, with the values captured from the text as the
 * fallback.
 */
#include "localisation/LocalizeFont.h"

#include "platform/engine/SceneObject.h"

namespace PelmoLib::Localize {

void LocalizeFont::CaptureDefaults() {
    if (!txt) {
        txt = sceneObject().GetComponent<platform::Text>();
    }
    if (txt) {
        defaultFontInfo = {txt->font, txt->fontSize, txt->fontStyle, txt->lineSpacing};
    }
}

void LocalizeFont::ApplyEntry(const LocalizeFontInfo* entry) {
    if (!txt) {
        return;
    }
    const FontInfo& info = entry != nullptr ? entry->fontInfo : defaultFontInfo;
    txt->font = info.font.empty() ? defaultFontInfo.font : info.font;
    // Style and line spacing have no value that means default, so an entry's own are used as they
    // stand.
    txt->fontStyle = info.fontStyle;
    txt->fontSize = info.fontSize > 0 ? info.fontSize : defaultFontInfo.fontSize;
    txt->lineSpacing = info.lineSpaceing;
}

}  // namespace PelmoLib::Localize
