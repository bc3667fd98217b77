#pragma once

#include "platform/engine/Component.h"

namespace platform {

// Keeps its RectTransform at aspectRatio (width over height): the width sets the height, the height sets the
// width, or the rectangle fills its parent, fitting inside it or covering it. Applied in LateUpdate and on
// UpdateRect.
class ProportionFitter : public Component {
  public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.0f;

    void UpdateRect();

    void Dump(nlohmann::json& out) const override;

  protected:
    void OnEnable() override { UpdateRect(); }
    void LateUpdate() override { UpdateRect(); }
};

}  // namespace platform
