#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Transform.h"

namespace platform {

class Scene;

// The Transform of a UI object: a rectangle placed by anchors in its parent's rectangle. It replaces the object's
// plain Transform (AddComponent<RectTransform>), so the local position stays the one source of the placement: the
// anchored position is the pivot's offset from the anchor reference point, derived from the local position and the
// parent's rectangle. Changing the size, anchors or pivot keeps the anchored positions of this rectangle and of every
// rectangle below it, so children follow their parent as it grows or moves. A parent without a rectangle counts as
// a rectangle of zero size at its origin.
class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal, Vertical };

    // A new active UI object under parent (a root for null), at its anchors (anchored position zero).
    static RectTransform& Create(Scene& scene, std::string name, Transform* parent = nullptr);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 sizeDelta);
    void SetAnchoredPosition(Vector2 position);

    // The lower left and upper right corners relative to the anchors.
    Vector2 offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 offsetMax() const { return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_); }
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);

    // In local space, relative to the pivot.
    Rect rect() const;
    // Makes the rectangle this size along the axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // The parent's rectangle in the parent's local space; zero size when the parent has none.
    Rect parentRect() const;

    void Dump(nlohmann::json& out) const override;

  private:
    Vector2 AnchorReference() const;
    // Runs change, then restores the anchored positions of this rectangle and of the rectangles below it.
    void ChangeGeometry(const std::function<void()>& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace platform
