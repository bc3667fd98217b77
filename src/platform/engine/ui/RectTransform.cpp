/*
 * Derives a rectangle's size and anchored position on demand from its anchors, pivot, size delta
 * and parent chain. The size comes from rect(), which asks parentRect(), which asks the parent's
 * rect() in turn, up to the first ancestor without a rectangle. Setters that alter the size,
 * anchors or pivot go through ChangeGeometry, because such a change moves the reference points
 * from which the stored local positions are read.
 */
#include "platform/engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/engine/JsonValues.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace platform {

namespace {

// Every rectangle below root, parents before children, with its anchored position.
void CollectRects(const Transform& root, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        // A child without a rectangle ends the descent: rectangles under it see a parent of zero
        // size, which no change above can alter.
        if (auto* child = dynamic_cast<RectTransform*>(&root.GetChild(i))) {
            out.emplace_back(child, child->anchoredPosition());
            CollectRects(*child, out);
        }
    }
}

}  // namespace

RectTransform& RectTransform::Create(Scene& scene, std::string name, Transform* parent) {
    RectTransform& rect = scene.CreateObject(std::move(name), parent).AddComponent<RectTransform>();
    // The reference point depends on the parent, so this comes after the object has been created
    // under it.
    rect.SetAnchoredPosition(Vector2::zero());
    return rect;
}

Rect RectTransform::parentRect() const {
    const auto* up = dynamic_cast<const RectTransform*>(parent());
    return up ? up->rect() : Rect();
}

Rect RectTransform::rect() const {
    // A parent 400 wide, anchors from 0 to 1 and a size delta of -20 give a width of 380; with
    // pivot 0.5 the rectangle then starts at x = -190.
    const Vector2 size = Vector2::Scale(parentRect().size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Vector2 RectTransform::AnchorReference() const {
    const Rect area = parentRect();
    // The pivot picks the point between the anchors: 0.25 and 0.75 with pivot 0.5 give the middle
    // of the parent. Unclamped, so a pivot outside 0 to 1 extrapolates.
    const Vector2 anchor(Mathf::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
                         Mathf::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y));
    return area.min() + Vector2::Scale(area.size(), anchor);
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 local = localPosition();
    return Vector2(local.x, local.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector2 local = AnchorReference() + position;
    SetLocalPosition({local.x, local.y, localPosition().z});
}

void RectTransform::ChangeGeometry(const std::function<void()>& change) {
    // Positions must be read before change() runs; afterwards the same local positions would yield
    // different anchored ones. The list holds plain pointers, so change must not remove objects
    // from the hierarchy.
    const Vector2 own = anchoredPosition();
    std::vector<std::pair<RectTransform*, Vector2>> below;
    CollectRects(*this, below);
    change();
    SetAnchoredPosition(own);
    for (auto& [rect, position] : below) {
        rect->SetAnchoredPosition(position);
    }
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    ChangeGeometry([&] { anchorMin_ = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    ChangeGeometry([&] { anchorMax_ = anchor; });
}

void RectTransform::SetPivot(Vector2 pivot) {
    ChangeGeometry([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    ChangeGeometry([&] { sizeDelta_ = sizeDelta; });
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 change = offset - offsetMin();
    // Moves the lower left corner while the upper right stays. With pivot 0.5, size delta 100 and
    // position 0, going from -50 to -30 gives size delta 80 and position 10, so the far edge
    // remains at 50.
    const Vector2 position = anchoredPosition() + Vector2::Scale(change, Vector2::one() - pivot_);
    ChangeGeometry([&] { sizeDelta_ -= change; });
    SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - offsetMax();
    // The mirror case: growth is weighted by the pivot itself, which holds the lower left corner
    // still.
    const Vector2 position = anchoredPosition() + Vector2::Scale(change, pivot_);
    ChangeGeometry([&] { sizeDelta_ += change; });
    SetAnchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 parentSize = parentRect().size();
    Vector2 delta = sizeDelta_;
    if (axis == Axis::Horizontal) {
        // Solves the size formula in rect() for the delta: size 150 with anchors 0 to 0.5 in a
        // parent 400 wide gives -50.
        delta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        delta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
    SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect area = rect();
    return {Vector3(area.xMin(), area.yMin(), 0.0f), Vector3(area.xMin(), area.yMax(), 0.0f),
            Vector3(area.xMax(), area.yMax(), 0.0f), Vector3(area.xMax(), area.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Matrix4x4 toWorld = localToWorldMatrix();
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& corner : corners) {
        corner = toWorld.MultiplyPoint3x4(corner);
    }
    return corners;
}

void RectTransform::Dump(nlohmann::json& out) const {
    Transform::Dump(out);
    out["anchorMin"] = ToJson(anchorMin_);
    out["anchorMax"] = ToJson(anchorMax_);
    out["pivot"] = ToJson(pivot_);
    out["anchoredPosition"] = ToJson(anchoredPosition());
    out["sizeDelta"] = ToJson(sizeDelta_);
    out["rect"] = ToJson(rect());
}

}  // namespace platform
