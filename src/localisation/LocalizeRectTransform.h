/*
 * Declares a rectangle's per-language positions and hooks them into the base class, which picks
 * the entry and calls ApplyEntry() with it, or with null for the captured default.
 */
#pragma once

#include <vector>

#include "localisation/LanguageSettingElement.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/SystemLanguage.h"

namespace PelmoLib::Localize {

struct RectTransformInfo {
    platform::Vector2 anchoredPosition;
};

struct LocalizeRectTransformInfo {
    platform::SystemLanguage lang = platform::SystemLanguage::English;
    RectTransformInfo rectTransformInfo;
};

// A rectangle whose anchored position follows the current language.
class LocalizeRectTransform : public LanguageSettingElement<LocalizeRectTransformInfo> {
  public:
    using RectTransformInfo = Localize::RectTransformInfo;
    using LocalizeRectTransformInfo = Localize::LocalizeRectTransformInfo;

    // Set by CaptureDefaults() from the object's own transform, which replaces a value given
    // earlier.
    platform::Ref<platform::RectTransform> rectTransform;
    RectTransformInfo defaultRectTransformInfo;
    // One entry per language at most. Awake() copies them into the base's map, so later edits here
    // do not reach it.
    std::vector<LocalizeRectTransformInfo> localizeRectTransformInfos;

  protected:
    const std::vector<LocalizeRectTransformInfo>& Entries() const override { return localizeRectTransformInfos; }
    void CaptureDefaults() override;
    void ApplyEntry(const LocalizeRectTransformInfo* entry) override;
};

}  // namespace PelmoLib::Localize
