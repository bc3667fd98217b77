/*
 * Keeps a background picture at the size of a text. Setters that touch the text or the background
 * copy the size at once and mark the label pending, after which Update goes on copying. The
 * accessors throw when their part is missing, whereas the layout and size code skips it, so that
 * code can run before Start has checked the parts.
 */
#pragma once

#include <array>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/math/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAnchor.h"

namespace PelmoLib::Views {

// A marker label: a text over a background picture that keeps the text's size. Base is the marker base whose
// layout position places it; the subclass names the text and the background.
template <class Base>
class FixedLabel : public Base {
  public:
    bool isSizeUpdate = false;

    // Throws NullReferenceException while there is no text, as the other text accessors do.
    platform::Color TextColor() const { return Label().color; }
    // Leaves the background as it is.
    void SetTextColor(platform::Color color) { Label().color = color; }
    const std::string& Text() const { return Label().text; }
    void SetText(std::string text) {
        Label().text = std::move(text);
        UpdateBackground();
    }
    int TextSize() const { return Label().fontSize; }
    void SetTextSize(int size) {
        Label().fontSize = size;
        UpdateBackground();
    }
    bool isBackground() const { return BackgroundImage().enabled(); }
    void SetIsBackground(bool shown) {
        BackgroundImage().SetEnabled(shown);
        UpdateBackground();
    }
    platform::Color BackgroundColor() const { return BackgroundImage().color; }
    void SetBackgroundColor(platform::Color color) {
        BackgroundImage().color = color;
        UpdateBackground();
    }

    // The pivot, then the text's alignment by the layout position's column; the background takes the pivot.
    void UpdateLayoutPos() override {
        // The base goes first, so that the pivot handed to the background below is the new one.
        Base::UpdateLayoutPos();
        constexpr std::array<platform::TextAnchor, 3> kColumns{
            platform::TextAnchor::MiddleLeft, platform::TextAnchor::MiddleCenter, platform::TextAnchor::MiddleRight};
        auto* text = LabelText();
        // The remainder is the column: 3 % 3 = 0 is left, 5 % 3 = 2 is right. Outside 0 to 8 the
        // alignment stays as it was, which also keeps a negative remainder out of the array index.
        if (text && this->layoutPos >= 0 && this->layoutPos <= 8) {
            text->alignment = kColumns[static_cast<std::size_t>(this->layoutPos % 3)];
        }
        if (auto* background = BackgroundRect(); background && this->rectTrans) {
            background->SetPivot(this->rectTrans->pivot());
        }
    }

  protected:
    // Null while not set.
    virtual platform::Text* LabelText() const = 0;
    virtual platform::Image* LabelBackground() const = 0;

    void Start() override {
        Base::Start();
        // Both parts are checked before the first sizing here, so a forgotten reference shows up
        // as an exception and not as a background that never fits.
        if (LabelText() == nullptr) {
            throw platform::NullReferenceException("Text is null");
        }
        if (LabelBackground() == nullptr) {
            throw platform::NullReferenceException("Image is null");
        }
        UpdateBackground();
    }
    void OnEnable() override {
        Base::OnEnable();
        // Tolerates missing parts, so enabling a label that is not fully set up does not throw.
        UpdateBackground();
    }
    // While the text has a size, the background follows it.
    void Update() override {
        // A zero size is skipped, so a text without a size does not collapse the background.
        if (pending_ && TextRect() && TextRect()->rect().size() != platform::Vector2::zero()) {
            CopySize();
        }
    }

  private:
    platform::Text& Label() const { return Required(LabelText(), "Text is null"); }
    platform::Image& BackgroundImage() const { return Required(LabelBackground(), "Image is null"); }
    // Gives callers a reference they need not check; the second argument becomes the exception's
    // message.
    template <class T>
    static T& Required(T* part, const char* missing) {
        if (part == nullptr) {
            throw platform::NullReferenceException(missing);
        }
        return *part;
    }
    platform::RectTransform* TextRect() const {
        auto* text = LabelText();
        // The cast gives null for a transform that is not a rectangle, and the callers then skip
        // their work.
        return text ? dynamic_cast<platform::RectTransform*>(&text->transform()) : nullptr;
    }
    platform::RectTransform* BackgroundRect() const {
        auto* background = LabelBackground();
        return background ? dynamic_cast<platform::RectTransform*>(&background->transform()) : nullptr;
    }
    void CopySize() {
        auto* text = TextRect();
        auto* background = BackgroundRect();
        if (text && background) {
            // A text of 120 by 30 makes the background 120 by 30, one axis at a time.
            const platform::Vector2 size = text->rect().size();
            background->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal, size.x);
            background->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, size.y);
        }
    }
    // The immediate copy can still see the old size if the text's rectangle has not been updated
    // yet; the flag lets Update copy it again.
    void UpdateBackground() {
        CopySize();
        pending_ = true;
    }

    // Nothing sets this back to false, so after the first request the copying goes on for the
    // label's life.
    bool pending_ = false;
};

}  // namespace PelmoLib::Views
