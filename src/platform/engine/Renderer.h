#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace platform {

// Something the renderer draws with a material. Within a camera, renderers draw by material render queue, then
// by sortingOrder (higher on top), then in scene order.
class Renderer : public Component {
  public:
    std::shared_ptr<Material> material;
    int sortingOrder = 0;

    void Dump(nlohmann::json& out) const override;
};

}  // namespace platform
