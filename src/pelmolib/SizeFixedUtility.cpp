/*
 * Builds icon and label markers from templates and fills them from info structures. The Create
 * methods run the template under the given parent and pass the new object to the matching Set
 * method, which can also be used alone to refill an existing marker. The filling itself is done by
 * the shared appliers.
 */
#include "pelmolib/SizeFixedUtility.h"

#include "pelmolib/MarkerInfoApplier.h"

namespace PelmoLib::Views::Utils {

platform::SceneObject& SizeFixedUtility::CreateIcon(const platform::ObjectTemplate& iconTemplate,
                                                    const SizeFixedIconInfo& iconInfo, platform::Transform* parent,
                                                    float sizeScale) {
    platform::SceneObject& icon = iconTemplate(parent);
    // The result is ignored: an object without a SizeFixedIcon is still returned, just not filled.
    SetIconInfo(&icon, iconInfo, sizeScale);
    return icon;
}

SizeFixedIcon* SizeFixedUtility::SetIconInfo(platform::SceneObject* target, const SizeFixedIconInfo& iconInfo,
                                             float sizeScale) {
    return ApplyIconInfo<SizeFixedIcon>(target, iconInfo, sizeScale);
}

platform::SceneObject& SizeFixedUtility::CreateText(const platform::ObjectTemplate& textTemplate,
                                                    const SizeFixedTextInfo& textInfo, platform::Transform* parent,
                                                    float sizeScale) {
    platform::SceneObject& label = textTemplate(parent);
    SetTextInfo(&label, textInfo, sizeScale);
    return label;
}

SizeFixedText* SizeFixedUtility::SetTextInfo(platform::SceneObject* target, const SizeFixedTextInfo& textInfo,
                                             float sizeScale) {
    // The scale goes into the font size, cut to a whole number: 14 at 1.3 gives 18.
    return ApplyTextInfo<SizeFixedText>(target, textInfo, sizeScale);
}

}  // namespace PelmoLib::Views::Utils
