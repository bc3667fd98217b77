#pragma once

#include "localisation/LocalizeText.h"
#include "platform/core/math/Color.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Text.h"

namespace QUVO_Base {

// The look shared by the panels over the hazard map screen: dark ink on pale paper in a grey frame, with labels
// that show a string table entry in the current language.
struct PanelStyle {
    static constexpr platform::Color kInk{0.13f, 0.16f, 0.2f, 1.0f};
    static constexpr platform::Color kPaper{0.96f, 0.97f, 0.98f, 0.96f};
    static constexpr platform::Color kFrame{0.8f, 0.83f, 0.87f, 1.0f};
    // Buttons and what the user acts on.
    static constexpr platform::Color kAccent{0.16f, 0.42f, 0.75f, 1.0f};

    static void Localize(platform::Text& text, const char* key) {
        text.sceneObject().AddComponent<PelmoLib::Localize::LocalizeText>().resourceName = key;
    }
};

}  // namespace QUVO_Base
