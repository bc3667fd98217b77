#pragma once

#include <map>
#include <string>
#include <vector>

#include "localisation/ILocalizeObserver.h"
#include "localisation/LocalizeService.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Component.h"
#include "platform/services/SystemLanguage.h"

namespace PelmoLib::Localize {

// A view setting that follows the current language through per-language entries (each with its lang): the
// object's own setting, captured at the first run, serves languages without an entry. It applies at once, as
// it needs only the language, and again after every language change.
template <class LocalizeInfo>
class LanguageSettingElement : public platform::Component, public ILocalizeObserver {
  public:
    void UpdateObserver() override {
        isOnce = false;
        UpdateSetting();
    }
    virtual void Dispose() { LocalizeService::RemoveObserver(this); }

  protected:
    virtual const std::vector<LocalizeInfo>& Entries() const = 0;
    virtual void CaptureDefaults() = 0;
    // Null applies the captured defaults.
    virtual void ApplyEntry(const LocalizeInfo* entry) = 0;

    // Throws ArgumentException when two entries name the same language: a set-up error.
    void Awake() override {
        byLanguage_.clear();
        for (const auto& info : Entries()) {
            if (!byLanguage_.emplace(info.lang, info).second) {
                throw platform::ArgumentException("An item with the same key has already been added. Key: " +
                                                  std::string(platform::SystemLanguageName(info.lang)));
            }
        }
        LocalizeService::AddObserver(this);
    }
    void Start() override { UpdateSetting(); }
    void OnEnable() override { UpdateSetting(); }
    void Update() override { UpdateSetting(); }
    void OnDestroy() override { Dispose(); }

  private:
    void UpdateSetting() {
        if (isOnce) {
            return;
        }
        try {
            if (!defaultsTaken_) {
                defaultsTaken_ = true;
                CaptureDefaults();
            }
            const auto entry = byLanguage_.find(LocalizeService::CurrLang());
            ApplyEntry(entry != byLanguage_.end() ? &entry->second : nullptr);
        } catch (const std::exception&) {
            // A setting that cannot be applied leaves the object as it is.
        }
        isOnce = true;
    }

    std::map<platform::SystemLanguage, LocalizeInfo> byLanguage_;
    bool defaultsTaken_ = false;
    bool isOnce = false;
};

}  // namespace PelmoLib::Localize
