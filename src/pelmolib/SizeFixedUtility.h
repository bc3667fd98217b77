/*
 * Describes size-fixed markers as plain data and offers static functions that create or refill
 * them. An info structure is only read during the call, so changing it later has no effect on a
 * marker until it is passed to a Set method again.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pelmolib/SizeFixedIcon.h"
#include "pelmolib/SizeFixedText.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"

namespace PelmoLib::Views::Utils {

class SizeFixedUtility {
  public:
    struct SizeFixedIconInfo {
        // Takes precedence over imageFilePath whenever it is set.
        std::shared_ptr<platform::Texture2D> texture;
        // Read when texture is not set.
        std::string imageFilePath;
        // Pivot index from 0 to 8, row by row from the upper left; 4 is the centre.
        int layoutPos = 0;
        // 0xRRGGBBAA
        std::uint32_t color = 0xFFFFFFFFu;
        // Handed to the listeners of the icon's selection event on a click.
        std::string pickString;
    };

    struct SizeFixedTextInfo {
        // Size before scaling: 14 with a sizeScale of 1.5 is shown at 21.
        int fontSize = 14;
        bool isBackground = false;
        // 0xRRGGBBAA
        std::uint32_t fontColor = 0x000000FFu;
        // Opaque white, while the fontColor default is opaque black. Passed to the label even when
        // isBackground is false.
        std::uint32_t backColor = 0xFFFFFFFFu;
        int layoutPos = 0;
        std::string text;
        // Not used.
        std::string pickString;
    };

    static platform::SceneObject& CreateIcon(const platform::ObjectTemplate& iconTemplate,
                                             const SizeFixedIconInfo& iconInfo, platform::Transform* parent,
                                             float sizeScale);
    // Null when target is null or carries no SizeFixedIcon.
    static SizeFixedIcon* SetIconInfo(platform::SceneObject* target, const SizeFixedIconInfo& iconInfo,
                                      float sizeScale);
    static platform::SceneObject& CreateText(const platform::ObjectTemplate& textTemplate,
                                             const SizeFixedTextInfo& textInfo, platform::Transform* parent,
                                             float sizeScale);
    // Null when target is null (or carries no SizeFixedText).
    static SizeFixedText* SetTextInfo(platform::SceneObject* target, const SizeFixedTextInfo& textInfo,
                                      float sizeScale);
};

}  // namespace PelmoLib::Views::Utils
