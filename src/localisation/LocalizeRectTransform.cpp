#include "localisation/LocalizeRectTransform.h"

#include "localisation/LocalizeByLanguage.h"
#include "localisation/LocalizeService.h"

namespace PelmoLib::Localize {

void LocalizeRectTransform::Awake() {
    localizeRectTransformInfoDict = ByLanguage(localizeRectTransformInfos);
    LocalizeService::AddObserver(this);
}

void LocalizeRectTransform::UpdateObserver() {
    isOnce = false;
    UpdatePosition();
}

void LocalizeRectTransform::Dispose() { LocalizeService::RemoveObserver(this); }

void LocalizeRectTransform::UpdatePosition() {
    if (isOnce) {
        return;
    }
    try {
        if (!defaultsTaken_) {
            defaultsTaken_ = true;
            rectTransform = dynamic_cast<platform::RectTransform*>(&transform());
            if (rectTransform) {
                defaultRectTransformInfo.anchoredPosition = rectTransform->anchoredPosition();
            }
        }
        const auto entry = localizeRectTransformInfoDict.find(LocalizeService::CurrLang());
        const RectTransformInfo& info =
            entry != localizeRectTransformInfoDict.end() ? entry->second.rectTransformInfo : defaultRectTransformInfo;
        if (rectTransform) {
            rectTransform->SetAnchoredPosition(info.anchoredPosition);
        }
    } catch (const std::exception&) {
        // A position that cannot be applied leaves the rectangle as it is.
    }
    isOnce = true;
}

}  // namespace PelmoLib::Localize
