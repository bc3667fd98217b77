#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/math/Matrix4x4.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Component.h"

namespace platform {

// Placement of a scene object relative to its parent, and the object's place in the hierarchy.
// World values are derived from the parent chain on each read; the hierarchy itself is held by SceneObject.
class Transform : public Component {
  public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalScale(Vector3 scale);
    void SetLocalEulerAngles(Vector3 angles) { SetLocalRotation(Quaternion::Euler(angles)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    // The product of the scales along the chain; exact while no parent rotates a non-uniform scale.
    Vector3 lossyScale() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 angles) { SetRotation(Quaternion::Euler(angles)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 InverseTransformPoint(Vector3 point) const { return worldToLocalMatrix().MultiplyPoint3x4(point); }
    Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const { return Quaternion::Inverse(rotation()) * direction; }
    // Turns forward towards the point, up towards worldUp.
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());

    // Null for a root object.
    Transform* parent() const;
    Transform& root();
    // With worldPositionStays the world placement is kept, otherwise the local one. Null makes the object a root.
    // Throws InvalidOperationException when the parent is the object itself or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;

    std::size_t childCount() const;
    // Throws ArgumentException outside [0, childCount).
    Transform& GetChild(std::size_t index) const;
    // A direct child by name, or a path of names separated by "/"; inactive children included.
    Transform* Find(std::string_view path) const;
    // The same by the path's names, which may hold "/".
    Transform* FindByNames(std::span<const std::string_view> names) const;
    // The names of a path, split at every "/".
    static std::vector<std::string_view> SplitPath(std::string_view path);

    // The position among the parent's children (or among the scene's roots).
    int GetSiblingIndex() const;
    // Out-of-range indices are clamped: negative to the first place, too large to the last.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    void Dump(nlohmann::json& out) const override;

  protected:
    friend class SceneObject;
    void CopyPlacementFrom(const Transform& other);

  private:
    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::Identity();
    Vector3 localScale_ = Vector3::one();
};

}  // namespace platform
