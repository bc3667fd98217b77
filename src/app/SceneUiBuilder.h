#pragma once

#include <string>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAnchor.h"

namespace QUVO_Base {

// Builds the scene's UI objects: rectangles placed by anchors within the reference resolution, texts, buttons and
// canvases scaled from that resolution.
class SceneUiBuilder {
  public:
    static constexpr platform::Vector2 kReferenceResolution{1280.0f, 720.0f};

    struct Anchors {
        platform::Vector2 min;
        platform::Vector2 max;
    };
    static constexpr Anchors kFill{{0.0f, 0.0f}, {1.0f, 1.0f}};

    explicit SceneUiBuilder(platform::Scene& scene) : scene_(scene) {}

    // A canvas drawn by camera, or over everything when camera is null.
    platform::Canvas& AddCanvas(platform::Transform* parent, platform::Camera* camera, int sortingOrder = 0);
    platform::RectTransform& Rect(const std::string& name, platform::Transform& parent, Anchors anchors);
    platform::Image& Panel(const std::string& name, platform::Transform& parent, Anchors anchors,
                           platform::Color color);
    platform::Text& Label(const std::string& name, platform::Transform& parent, Anchors anchors, int fontSize,
                          platform::TextAnchor alignment, platform::Color color);
    // A coloured button with a centred label named "Text".
    platform::Button& TextButton(const std::string& name, platform::Transform& parent, Anchors anchors,
                                 platform::Color color);
    static platform::Text& ButtonLabel(const platform::Button& button);

  private:
    platform::Scene& scene_;
};

}  // namespace QUVO_Base
