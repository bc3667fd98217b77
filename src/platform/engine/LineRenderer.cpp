/*
 * Calls the base dump, then adds the line's own settings; the points become an array of
 * three-number arrays, which is present but empty when there are none.
 */
#include "platform/engine/LineRenderer.h"

#include <nlohmann/json.hpp>

#include "platform/engine/JsonValues.h"

namespace platform {

void LineRenderer::Dump(nlohmann::json& out) const {
    Renderer::Dump(out);
    auto& points = out["positions"] = nlohmann::json::array();
    for (const Vector3& point : positions) {
        points.push_back(ToJson(point));
    }
    out["startWidth"] = startWidth;
    out["endWidth"] = endWidth;
    out["startColor"] = ToJson(startColor);
    out["endColor"] = ToJson(endColor);
    out["useWorldSpace"] = useWorldSpace;
    out["loop"] = loop;
}

}  // namespace platform
