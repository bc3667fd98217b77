/*
 * Sizes the picture's rectangle from its texture and the fit box. Awake and SetFitSize both settle
 * the box first and then pass the current texture through SetTexture, where the size is worked
 * out.
 */
#include "pelmolib/RawImageFit.h"

#include "pelmolib/TextureUtility.h"
#include "platform/engine/ui/RectTransform.h"

namespace PelmoLib::Views {

void RawImageFit::Awake() {
    RawImage::Awake();
    if (fitWidth == 0.0f || fitHeight == 0.0f) {
        if (auto* rect = dynamic_cast<platform::RectTransform*>(&transform())) {
            // Must be read before SetTexture resizes the rectangle, or the box would be the fitted
            // size.
            fitWidth = rect->rect().width;
            fitHeight = rect->rect().height;
        }
        SetTexture(texture);
    }
}

void RawImageFit::SetFitSize(float width, float height) {
    fitWidth = width;
    fitHeight = height;
    SetTexture(texture);
}

void RawImageFit::SetTexture(std::shared_ptr<platform::Texture2D> picture) {
    if (!picture) {
        // Without a picture the present texture and size stay.
        return;
    }
    texture = std::move(picture);
    float width = 0.0f;
    float height = 0.0f;
    Utils::TextureUtility::FitSize(*texture, fitWidth, fitHeight, width, height);
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&transform())) {
        rect->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal, width);
        rect->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, height);
    }
}

}  // namespace PelmoLib::Views
