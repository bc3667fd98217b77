#pragma once

#include <cstdint>
#include <string>

#include "pelmolib/ColorUtility.h"
#include "platform/engine/SceneObject.h"

namespace PelmoLib::Views::Utils {

// Gives an icon marker (a size-fixed or screen-fixed icon) the picture, pick text, tint, scale and layout of an
// icon info; null when the target carries no such icon.
template <class Icon, class IconInfo>
Icon* ApplyIconInfo(platform::SceneObject* target, const IconInfo& info, float sizeScale) {
    auto* icon = target != nullptr ? target->GetComponent<Icon>() : nullptr;
    if (icon == nullptr) {
        return nullptr;
    }
    if (info.texture != nullptr) {
        icon->SetIconTexture(info.texture);
    } else {
        icon->SetIconFilePath(info.imageFilePath);
    }
    icon->SetPickString(info.pickString);
    icon->SetColor(PelmoLib::Utils::ColorUtility::GetRgbaColor(info.color));
    icon->SetSizeScale(sizeScale);
    icon->layoutPos = info.layoutPos;
    icon->UpdateLayoutPos();
    return icon;
}

// Gives a label marker the text, size, colours and layout of a text info; null when the target carries no label.
template <class Label, class TextInfo>
Label* ApplyTextInfo(platform::SceneObject* target, const TextInfo& info, float sizeScale) {
    auto* label = target != nullptr ? target->GetComponent<Label>() : nullptr;
    if (label == nullptr) {
        return nullptr;
    }
    label->SetText(info.text);
    label->SetTextSize(static_cast<int>(static_cast<float>(info.fontSize) * sizeScale));
    label->SetTextColor(PelmoLib::Utils::ColorUtility::GetRgbaColor(info.fontColor));
    label->SetIsBackground(info.isBackground);
    label->SetBackgroundColor(PelmoLib::Utils::ColorUtility::GetRgbaColor(info.backColor));
    label->layoutPos = info.layoutPos;
    label->UpdateLayoutPos();
    return label;
}

}  // namespace PelmoLib::Views::Utils
