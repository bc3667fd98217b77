/*
 * Converts between an object's stored local placement and its world placement, and edits its place
 * in the tree. World getters recurse through the parents with nothing cached, so a change to an
 * ancestor shows in the next read; world setters go the other way and store a local value relative
 * to the current parent. The links and child lists belong to SceneObject, and the roots to Scene,
 * so reparenting moves an owning pointer between those lists. Sibling order is simply the order
 * within the owning list.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/engine/JsonValues.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace platform {

void Transform::SetLocalPosition(Vector3 position) { localPosition_ = position; }

void Transform::SetLocalRotation(Quaternion rotation) { localRotation_ = rotation; }

void Transform::SetLocalScale(Vector3 scale) { localScale_ = scale; }

// The parent's whole matrix is applied, so its rotation and scale move the child too; the object's
// own rotation and scale play no part.
Vector3 Transform::position() const {
    const Transform* up = parent();
    return up ? up->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    const Transform* up = parent();
    return up ? up->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    const Transform* up = parent();
    return up ? Vector3::Scale(up->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 position) {
    const Transform* up = parent();
    localPosition_ = up ? up->InverseTransformPoint(position) : position;
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* up = parent();
    // World rotation is parent times local, so the parent's inverse has to stand on the left to
    // cancel it.
    localRotation_ = up ? Quaternion::Inverse(up->rotation()) * rotation : rotation;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    const Transform* up = parent();
    // With the parent's matrix on the left, a point passes through this object's own placement
    // first and its ancestors' afterwards.
    return up ? up->localToWorldMatrix() * local : local;
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 direction = worldPosition - position();
    // A target at the object's own position gives no direction, so the rotation stays as it was.
    if (direction.SqrMagnitude() > 0.0f) {
        SetRotation(Quaternion::LookRotation(direction, worldUp));
    }
}

Transform* Transform::parent() const {
    SceneObject* up = sceneObject().parent_;
    return up ? &up->transform() : nullptr;
}

Transform& Transform::root() {
    Transform* top = this;
    while (Transform* up = top->parent()) {
        top = up;
    }
    return *top;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent()) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject& object = sceneObject();
    // Setting the present parent again changes neither the placement nor the sibling index.
    if (parent == this->parent()) {
        return;
    }
    // IsChildOf starts with the object itself, so this one test also refuses an object as its own
    // parent.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        throw InvalidOperationException("Cannot make '" + object.name + "' a child of itself or of its descendant");
    }
    // Moving out of or into a subtree under destruction would skip destruction hooks or keep a dying object.
    if (object.destroying_ || (parent != nullptr && parent->sceneObject().destroying_)) {
        throw InvalidOperationException("Cannot move '" + object.name + "' while it or its new parent is destroyed");
    }
    // These must be read before parent_ changes, since each one is worked out through the old
    // parent chain.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = object.activeInHierarchy();

    Scene& scene = object.scene();
    // The local pointer owns the object between the two lists; dropping it here would destroy the
    // object.
    auto owned = scene.TakeOut(object);
    SceneObject* newParent = parent ? &parent->sceneObject() : nullptr;
    object.parent_ = newParent;
    (newParent ? newParent->children_ : scene.roots_).push_back(std::move(owned));

    // parent_ already names the new parent, so the setters convert against the new chain. A world
    // scale of 6 under a parent scale of 2 is stored as 3; on an axis where the parent's scale is
    // 0, the world value itself is stored.
    if (worldPositionStays) {
        SetPositionAndRotation(worldPosition, worldRotation);
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
        auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
        localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
    }
    // Runs last, once links and placement are final, and only if the move changed whether the
    // object is active in the hierarchy.
    if (wasActive != object.activeInHierarchy()) {
        Lifecycle::RefreshTree(object);
    }
}

std::size_t Transform::childCount() const { return sceneObject().children_.size(); }

Transform& Transform::GetChild(std::size_t index) const {
    const auto& children = sceneObject().children_;
    if (index >= children.size()) {
        throw ArgumentException("Transform child out of bounds: " + std::to_string(index));
    }
    return children[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const auto names = SplitPath(path);
    return FindByNames(names);
}

Transform* Transform::FindByNames(std::span<const std::string_view> names) const {
    if (names.empty()) {
        return nullptr;
    }
    for (const auto& child : sceneObject().children_) {
        if (child->name != names.front()) {
            continue;
        }
        if (names.size() == 1) {
            return &child->transform();
        }
        // Siblings may share a name, so a failed branch does not end the search: for "a/b", a
        // first "a" without a "b" is passed over for the next "a".
        if (Transform* found = child->transform().FindByNames(names.subspan(1))) {
            return found;
        }
    }
    return nullptr;
}

// The names are views into the caller's text and must not outlive it. Empty parts are kept, so
// "a//b" gives three names, and the result holds at least one.
std::vector<std::string_view> Transform::SplitPath(std::string_view path) {
    std::vector<std::string_view> names;
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/')) {
        names.push_back(path.substr(0, slash));
        path.remove_prefix(slash + 1);
    }
    names.push_back(path);
    return names;
}

int Transform::GetSiblingIndex() const {
    SceneObject& object = sceneObject();
    const auto& siblings = object.scene().SiblingsOf(object);
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [&object](const auto& sibling) { return sibling.get() == &object; });
    return static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& object = sceneObject();
    auto& siblings = object.scene().SiblingsOf(object);
    const int last = static_cast<int>(siblings.size()) - 1;
    // The object is in its own sibling list, so last is at least 0 and the clamp range is valid.
    const int target = std::clamp(index, 0, last);
    const int current = GetSiblingIndex();
    // Rotating shifts only the siblings between the two places and keeps their order: in A B C D,
    // moving index 3 to 1 gives A D B C, and moving 1 to 3 gives A C D B.
    if (target < current) {
        std::rotate(siblings.begin() + target, siblings.begin() + current, siblings.begin() + current + 1);
    } else if (target > current) {
        std::rotate(siblings.begin() + current, siblings.begin() + current + 1, siblings.begin() + target + 1);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(sceneObject().scene().SiblingsOf(sceneObject()).size()) - 1);
}

void Transform::CopyPlacementFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
}

void Transform::Dump(nlohmann::json& out) const {
    out["localPosition"] = ToJson(localPosition_);
    out["localEulerAngles"] = ToJson(localEulerAngles());
    out["localScale"] = ToJson(localScale_);
}

}  // namespace platform
