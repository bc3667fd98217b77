#pragma once

#include <array>
#include <vector>

#include "platform/core/math/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/RectOffset.h"
#include "platform/engine/ui/TextAnchor.h"

namespace platform {

class RectTransform;

// Lays its active child rectangles out in a row, left to right, inside the padding, spacing apart. A child's
// preferred size is its sprite's size when it shows an Image with a sprite, otherwise its current size. Along the
// row, a controlled width becomes the preferred width (shrunk in proportion when the row is too long); force
// expand shares the remaining width equally between the children's slots. Across, a controlled height becomes the
// padded height with force expand, the preferred height otherwise. A child smaller than its slot sits in it by
// childAlignment. With childKeepAspect a child's preferred width follows the height it is given, keeping its
// preferred shape. Children are anchored to the upper left corner. The layout runs on SetLayout, when enabled, and in
// LateUpdate unless nothing it reads or places has changed since it last ran: that run would change nothing.
class HorizontalLayoutGroup : public Component {
  public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childKeepAspect = false;

    void SetLayout();

  protected:
    void OnEnable() override { SetLayout(); }
    void LateUpdate() override;

  private:
    // What a layout reads and places, children in row order: equal states lay out alike.
    struct ChildState {
        Vector2 preferred;
        Vector2 pivot;
        Vector2 anchorMin;
        Vector2 anchorMax;
        Vector2 sizeDelta;
        Vector2 anchoredPosition;
        bool operator==(const ChildState&) const = default;
    };
    struct State {
        Vector2 size;
        RectOffset padding;
        float spacing = 0.0f;
        TextAnchor childAlignment = TextAnchor::UpperLeft;
        std::array<bool, 5> flags{};
        std::vector<ChildState> children;
        bool operator==(const State&) const = default;
    };

    State CurrentState() const;
    void LayOut(State before);
    void PlaceChildren();
    std::vector<RectTransform*> LaidOutChildren() const;
    float ChildHeight(const RectTransform& child, float areaHeight) const;
    float PreferredWidth(const RectTransform& child, float areaHeight) const;

    State laidOut_;
};

}  // namespace platform
