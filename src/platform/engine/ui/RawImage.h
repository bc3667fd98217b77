#pragma once

#include <memory>

#include "platform/core/math/Rect.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/ui/Graphic.h"

namespace platform {

// A texture drawn over the rectangle, tinted by the colour; uvRect picks the part of the texture shown.
class RawImage : public Graphic {
  public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    // Sizes the rectangle to the pixels of the shown part of the texture.
    void SetNativeSize();

    void Dump(nlohmann::json& out) const override;
};

}  // namespace platform
