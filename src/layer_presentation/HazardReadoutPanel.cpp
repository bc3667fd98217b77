/*
 * Turns readout lines into one block of text and shows the panel only when there is at least one
 * line. Show joins what LineText gives; LineText puts the layer's kind before the words AnswerText
 * picks.
 */
#include "layer_presentation/HazardReadoutPanel.h"

#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/CompositeFormat.h"
#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

namespace {

std::string String(std::string_view key) {
    return PelmoLib::Localize::LocalizeResourceRepository::Instance().GetString(key);
}

std::string AnswerText(const HazardPointReadout::Line& line) {
    switch (line.answer) {
        case HazardPointReadout::Answer::Category:
            if (!line.categoryText.empty()) {
                return line.categoryText;
            }
            // A category without words is still named, by its id set into the localised pattern.
            return platform::CompositeFormat(String("WhatIsHere_Category"), {line.categoryId.value()});
        case HazardPointReadout::Answer::NoHazardArea:
            return String("WhatIsHere_NoHazardArea");
        case HazardPointReadout::Answer::NoData:
            break;
    }
    return String("WhatIsHere_NoData");
}

}  // namespace

std::string HazardReadoutPanel::LineText(const HazardPointReadout::Line& line) {
    // Layer types other than FloodDepthArea share the general hazard area label.
    const char* kind =
        line.layerType == HazardLayerType::FloodDepthArea ? "WhatIsHere_FloodDepth" : "WhatIsHere_HazardArea";
    return String(kind) + ": " + AnswerText(line);
}

void HazardReadoutPanel::Show(const std::vector<HazardPointReadout::Line>& lines) {
    std::string text;
    for (const auto& line : lines) {
        // The text is empty only before the first line, so breaks fall between lines and none
        // trails.
        text += (text.empty() ? "" : "\n") + LineText(line);
    }
    txtReadout->text = text;
    sceneObject().SetActive(!lines.empty());
}

}  // namespace QUVO_Base
