/*
 * Writes the sorting order into the component's dump entry, then the material's shader, colour and
 * queue if it has one, and the texture name if that is set too.
 */
#include "platform/engine/Renderer.h"

#include <nlohmann/json.hpp>

#include "platform/engine/JsonValues.h"

namespace platform {

void Renderer::Dump(nlohmann::json& out) const {
    out["sortingOrder"] = sortingOrder;
    if (material) {
        out["shader"] = material->shader().name();
        out["color"] = ToJson(material->color);
        out["renderQueue"] = material->renderQueue();
        if (material->mainTexture) {
            out["texture"] = material->mainTexture->name;
        }
    }
}

}  // namespace platform
