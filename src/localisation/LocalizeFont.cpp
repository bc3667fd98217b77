#include "localisation/LocalizeFont.h"

#include "localisation/LocalizeByLanguage.h"
#include "localisation/LocalizeService.h"
#include "platform/engine/SceneObject.h"

namespace PelmoLib::Localize {

void LocalizeFont::Awake() {
    localizeFontInfoDict = ByLanguage(localizeFontInfos);
    LocalizeService::AddObserver(this);
}

void LocalizeFont::UpdateObserver() {
    isOnce = false;
    UpdateFont();
}

void LocalizeFont::Dispose() { LocalizeService::RemoveObserver(this); }

void LocalizeFont::UpdateFont() {
    if (isOnce) {
        return;
    }
    try {
        if (!defaultsTaken_) {
            defaultsTaken_ = true;
            if (!txt) {
                txt = sceneObject().GetComponent<platform::Text>();
            }
            if (txt) {
                defaultFontInfo = {txt->font, txt->fontSize, txt->fontStyle, txt->lineSpacing};
            }
        }
        const auto entry = localizeFontInfoDict.find(LocalizeService::CurrLang());
        const FontInfo& info = entry != localizeFontInfoDict.end() ? entry->second.fontInfo : defaultFontInfo;
        if (txt) {
            txt->font = info.font.empty() ? defaultFontInfo.font : info.font;
            txt->fontStyle = info.fontStyle;
            txt->fontSize = info.fontSize > 0 ? info.fontSize : defaultFontInfo.fontSize;
            txt->lineSpacing = info.lineSpaceing;
        }
    } catch (const std::exception&) {
        // A font that cannot be applied leaves the text as it is.
    }
    isOnce = true;
}

}  // namespace PelmoLib::Localize
