#pragma once

#include <memory>

#include "platform/engine/Texture2D.h"
#include "platform/engine/ui/RawImage.h"

namespace PelmoLib::Views {

// A raw picture sized to the largest rectangle with its texture's proportions inside a box.
class RawImageFit : public platform::RawImage {
  public:
    // The box; 0 takes the rectangle's size at creation.
    float fitWidth = 0.0f;
    float fitHeight = 0.0f;

    void SetFitSize(float width, float height);
    // Nothing for none.
    void SetTexture(std::shared_ptr<platform::Texture2D> picture);

  protected:
    void Awake() override;
};

}  // namespace PelmoLib::Views
