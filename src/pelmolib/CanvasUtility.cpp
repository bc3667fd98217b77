/*
 * Brings a point into a transform's local space, either projected through a canvas's event camera
 * or taken as a world point already.
 */
#include "pelmolib/CanvasUtility.h"

namespace PelmoLib::Views::Utils {

platform::Vector3 CanvasUtility::GetLocalPosition(const platform::RectTransform& targetRectTrans,
                                                  platform::Vector3 srcPos, const platform::Canvas* canvas) {
    if (canvas == nullptr) {
        return platform::Vector3::zero();
    }
    if (canvas->eventCamera() != nullptr) {
        const auto local = canvas->ScreenPointToLocalPoint(targetRectTrans, {srcPos.x, srcPos.y});
        // A failed projection gives zero, the same result as a missing canvas, so a caller cannot
        // tell either from a point at the local origin.
        return local ? platform::Vector3(local->x, local->y, 0.0f) : platform::Vector3::zero();
    }
    return targetRectTrans.InverseTransformPoint(srcPos);
}

platform::Vector3 CanvasUtility::GetLocalPositionFromScreenOverlay(const platform::Transform& trans,
                                                                   platform::Vector3 srcPos) {
    return trans.InverseTransformPoint(srcPos);
}

}  // namespace PelmoLib::Views::Utils
