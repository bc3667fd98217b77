/*
 * Describes an icon by its picture, colour, layout position and pick string, and offers static
 * functions that apply such a description to a new object or to an existing one.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ar_view/SizeFixedIcon.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"

namespace PelmoLib::Views::Utils {

class SizeFixedUtility {
  public:
    struct SizeFixedIconInfo {
        std::shared_ptr<platform::Texture2D> texture;
        // Read when texture is not set.
        std::string imageFilePath;
        int layoutPos = 0;
        // 0xRRGGBBAA
        std::uint32_t color = 0xFFFFFFFFu;
        std::string pickString;
    };

    // Returns the object, not its icon component; a template without a SizeFixedIcon still yields
    // its object, with the description unused.
    static platform::SceneObject& CreateIcon(const platform::ObjectTemplate& iconTemplate,
                                             const SizeFixedIconInfo& iconInfo, platform::Transform* parent,
                                             float sizeScale);
    // Null when target is null or carries no SizeFixedIcon.
    static SizeFixedIcon* SetIconInfo(platform::SceneObject* target, const SizeFixedIconInfo& iconInfo,
                                      float sizeScale);
};

}  // namespace PelmoLib::Views::Utils
