/*
 * Makes icon objects from a template and copies a description into their SizeFixedIcon component;
 * CreateIcon does its setup through SetIconInfo, which also works on an object that already
 * exists.
 */
#include "ar_view/SizeFixedUtility.h"

#include "ar_view/ColorUtility.h"

namespace PelmoLib::Views::Utils {

platform::SceneObject& SizeFixedUtility::CreateIcon(const platform::ObjectTemplate& iconTemplate,
                                                    const SizeFixedIconInfo& iconInfo, platform::Transform* parent,
                                                    float sizeScale) {
    platform::SceneObject& icon = iconTemplate(parent);
    SetIconInfo(&icon, iconInfo, sizeScale);
    return icon;
}

SizeFixedIcon* SizeFixedUtility::SetIconInfo(platform::SceneObject* target, const SizeFixedIconInfo& iconInfo,
                                             float sizeScale) {
    if (target == nullptr) {
        return nullptr;
    }
    auto* icon = target->GetComponent<SizeFixedIcon>();
    if (icon == nullptr) {
        return nullptr;
    }
    // Only one picture source is handed over; with neither set, the icon receives an empty path.
    if (iconInfo.texture != nullptr) {
        icon->SetIconTexture(iconInfo.texture);
    } else {
        icon->SetIconFilePath(iconInfo.imageFilePath);
    }
    icon->SetPickString(iconInfo.pickString);
    icon->SetColor(PelmoLib::Utils::ColorUtility::GetRgbaColor(iconInfo.color));
    icon->SetSizeScale(sizeScale);
    // UpdateLayoutPos takes no argument, so the position has to be in the field before the call.
    icon->layoutPos = iconInfo.layoutPos;
    icon->UpdateLayoutPos();
    return icon;
}

}  // namespace PelmoLib::Views::Utils
