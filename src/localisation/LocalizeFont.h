#pragma once

#include <string>
#include <vector>

#include "localisation/LanguageSettingElement.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/FontStyle.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/SystemLanguage.h"

namespace PelmoLib::Localize {

struct FontInfo {
    // A family name; empty keeps the default font.
    std::string font;
    // 0 keeps the default size.
    int fontSize = 0;
    platform::FontStyle fontStyle = platform::FontStyle::Normal;
    float lineSpaceing = 1.0f;
};

struct LocalizeFontInfo {
    platform::SystemLanguage lang = platform::SystemLanguage::English;
    FontInfo fontInfo;
};

// A text whose font, style, size and line spacing follow the current language.
class LocalizeFont : public LanguageSettingElement<LocalizeFontInfo> {
  public:
    using FontInfo = Localize::FontInfo;
    using LocalizeFontInfo = Localize::LocalizeFontInfo;

    // Taken from the same object when not set.
    platform::Ref<platform::Text> txt;
    FontInfo defaultFontInfo;
    std::vector<LocalizeFontInfo> localizeFontInfos;

  protected:
    const std::vector<LocalizeFontInfo>& Entries() const override { return localizeFontInfos; }
    void CaptureDefaults() override;
    void ApplyEntry(const LocalizeFontInfo* entry) override;
};

}  // namespace PelmoLib::Localize
