#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Mesh.h"

namespace platform {

// The mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> mesh;

    void Dump(nlohmann::json& out) const override;
};

}  // namespace platform
