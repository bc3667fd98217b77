#pragma once

#include <map>
#include <vector>

#include "localisation/ILocalizeObserver.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/SystemLanguage.h"

namespace PelmoLib::Localize {

// A rectangle whose anchored position follows the current language; its own position, captured at the first
// run, serves languages without an entry.
class LocalizeRectTransform : public platform::Component, public ILocalizeObserver {
  public:
    struct RectTransformInfo {
        platform::Vector2 anchoredPosition;
    };
    struct LocalizeRectTransformInfo {
        platform::SystemLanguage lang = platform::SystemLanguage::English;
        RectTransformInfo rectTransformInfo;
    };

    platform::Ref<platform::RectTransform> rectTransform;
    RectTransformInfo defaultRectTransformInfo;
    std::vector<LocalizeRectTransformInfo> localizeRectTransformInfos;

    void UpdateObserver() override;
    virtual void Dispose();

  protected:
    // Throws ArgumentException when two entries name the same language.
    void Awake() override;
    void Start() override { UpdatePosition(); }
    void OnEnable() override { UpdatePosition(); }
    void Update() override { UpdatePosition(); }
    void OnDestroy() override { Dispose(); }

  private:
    void UpdatePosition();

    std::map<platform::SystemLanguage, LocalizeRectTransformInfo> localizeRectTransformInfoDict;
    bool defaultsTaken_ = false;
    bool isOnce = false;
};

}  // namespace PelmoLib::Localize
