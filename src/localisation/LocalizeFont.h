#pragma once

#include <map>
#include <string>
#include <vector>

#include "localisation/ILocalizeObserver.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/FontStyle.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/SystemLanguage.h"

namespace PelmoLib::Localize {

// A text whose font, style, size and line spacing follow the current language. The text's own settings,
// captured at the first run, serve languages without an entry. It applies at once: it needs only the language.
class LocalizeFont : public platform::Component, public ILocalizeObserver {
  public:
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

    platform::Ref<platform::Text> txt;
    FontInfo defaultFontInfo;
    std::vector<LocalizeFontInfo> localizeFontInfos;

    void UpdateObserver() override;
    virtual void Dispose();

  protected:
    // Throws ArgumentException when two entries name the same language.
    void Awake() override;
    void Start() override { UpdateFont(); }
    void OnEnable() override { UpdateFont(); }
    void Update() override { UpdateFont(); }
    void OnDestroy() override { Dispose(); }

  private:
    void UpdateFont();

    std::map<platform::SystemLanguage, LocalizeFontInfo> localizeFontInfoDict;
    bool defaultsTaken_ = false;
    bool isOnce = false;
};

}  // namespace PelmoLib::Localize
