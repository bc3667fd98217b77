#pragma once

#include <cstdint>
#include <string>

#include "pelmolib/FixScreenIcon.h"
#include "pelmolib/FixScreenText.h"
#include "pelmolib/SizeFixedUtility.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace PelmoLib::Views::Utils {

// Creates screen-fixed labels and icons from templates and gives them their infos.
class FixScreenObjectUtility {
  public:
    using FixScreenTextInfo = SizeFixedUtility::SizeFixedTextInfo;
    using FixScreenIconInfo = SizeFixedUtility::SizeFixedIconInfo;

    static platform::SceneObject& CreateText(const platform::ObjectTemplate& textTemplate,
                                             const FixScreenTextInfo& textInfo, platform::Transform* parent,
                                             float sizeScale);
    // Null when target is null or carries no FixScreenText.
    static FixScreenText* SetTextInfo(platform::SceneObject* target, const FixScreenTextInfo& textInfo,
                                      float sizeScale);
    static platform::SceneObject& CreateIcon(const platform::ObjectTemplate& iconTemplate,
                                             const FixScreenIconInfo& iconInfo, platform::Transform* parent,
                                             float sizeScale);
    // Null when target is null or carries no FixScreenIcon.
    static FixScreenIcon* SetIconInfo(platform::SceneObject* target, const FixScreenIconInfo& iconInfo,
                                      float sizeScale);
};

}  // namespace PelmoLib::Views::Utils
