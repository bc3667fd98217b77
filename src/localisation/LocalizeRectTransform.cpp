/*
 * Moves a rectangle to its language's anchored position, or back to the captured one.
 */
#include "localisation/LocalizeRectTransform.h"

namespace PelmoLib::Localize {

void LocalizeRectTransform::CaptureDefaults() {
    // The cast gives null for a transform that is no RectTransform, and ApplyEntry() then does
    // nothing.
    rectTransform = dynamic_cast<platform::RectTransform*>(&transform());
    if (rectTransform) {
        defaultRectTransformInfo.anchoredPosition = rectTransform->anchoredPosition();
    }
}

void LocalizeRectTransform::ApplyEntry(const LocalizeRectTransformInfo* entry) {
    if (rectTransform) {
        rectTransform->SetAnchoredPosition(entry != nullptr ? entry->rectTransformInfo.anchoredPosition
                                                            : defaultRectTransformInfo.anchoredPosition);
    }
}

}  // namespace PelmoLib::Localize
