#pragma once

#include <vector>

#include "localisation/ILocalizeObserver.h"
#include "platform/services/SystemLanguage.h"

namespace PelmoLib::Localize {

using platform::SystemLanguage;

// The supported languages, the current one and the order in which languages are tried. Main thread only.
class LocalizeService {
  public:
    LocalizeService() = delete;

    // English, Chinese, Korean, Japanese; the first is the default language.
    static const std::vector<SystemLanguage>& TargetLangs();
    static SystemLanguage CurrLang();
    // Empty until the first ChangeLanguage, so that every lookup before it fails.
    static const std::vector<SystemLanguage>& PriorityLangNames();

    // Chinese in either script counts as Chinese; an unsupported language becomes the default.
    static void ChangeLanguage(SystemLanguage lang);
    // [default] for the default language, else [lang, default].
    static std::vector<SystemLanguage> GetPriorityLangNames(SystemLanguage lang);

    // Observers are not owned; each removes itself before it goes away.
    static void AddObserver(ILocalizeObserver* ob);
    static void RemoveObserver(ILocalizeObserver* ob);
    // In registration order; an observer's exception stops the round and propagates.
    static void NotifyObservers();

    static std::vector<SystemLanguage> CreateTargetLangs();

  private:
    static SystemLanguage GetCurrentLang(SystemLanguage lang);
};

}  // namespace PelmoLib::Localize
