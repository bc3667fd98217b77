#pragma once

#include <memory>

namespace platform {

namespace detail {
// Outlives its object, so handles can tell that the object is gone.
struct ObjectAnchor {
    bool alive = true;
};
}  // namespace detail

// The base of everything a Ref can point to: scene objects and components.
class EngineObject {
  public:
    EngineObject() : anchor_(std::make_shared<detail::ObjectAnchor>()) {}
    virtual ~EngineObject() { anchor_->alive = false; }
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    EngineObject(EngineObject&&) = delete;
    EngineObject& operator=(EngineObject&&) = delete;

    const std::shared_ptr<detail::ObjectAnchor>& Anchor() const { return anchor_; }

  private:
    std::shared_ptr<detail::ObjectAnchor> anchor_;
};

}  // namespace platform
