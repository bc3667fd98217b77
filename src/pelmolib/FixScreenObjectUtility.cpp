/*
 * Makes labels and icons from templates and fills them from info records. The create functions
 * instantiate under the given parent and then call the matching set function, so new and existing
 * objects are filled in the same way.
 */
#include "pelmolib/FixScreenObjectUtility.h"

#include "pelmolib/MarkerInfoApplier.h"

namespace PelmoLib::Views::Utils {

platform::SceneObject& FixScreenObjectUtility::CreateText(const platform::ObjectTemplate& textTemplate,
                                                          const FixScreenTextInfo& textInfo,
                                                          platform::Transform* parent, float sizeScale) {
    platform::SceneObject& label = textTemplate(parent);
    // The result is not checked: a template without a FixScreenText still returns its object, only
    // without the info applied.
    SetTextInfo(&label, textInfo, sizeScale);
    return label;
}

FixScreenText* FixScreenObjectUtility::SetTextInfo(platform::SceneObject* target, const FixScreenTextInfo& textInfo,
                                                   float sizeScale) {
    return ApplyTextInfo<FixScreenText>(target, textInfo, sizeScale);
}

platform::SceneObject& FixScreenObjectUtility::CreateIcon(const platform::ObjectTemplate& iconTemplate,
                                                          const FixScreenIconInfo& iconInfo,
                                                          platform::Transform* parent, float sizeScale) {
    platform::SceneObject& icon = iconTemplate(parent);
    SetIconInfo(&icon, iconInfo, sizeScale);
    return icon;
}

FixScreenIcon* FixScreenObjectUtility::SetIconInfo(platform::SceneObject* target, const FixScreenIconInfo& iconInfo,
                                                   float sizeScale) {
    // The template argument picks the component looked for on the target; the applier is shared
    // code.
    return ApplyIconInfo<FixScreenIcon>(target, iconInfo, sizeScale);
}

}  // namespace PelmoLib::Views::Utils
