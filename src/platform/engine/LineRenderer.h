#pragma once

#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Renderer.h"

namespace platform {

// A polyline drawn as a strip facing the camera, its width going linearly from startWidth at the first point to
// endWidth at the last. Points are in world space, or in the object's space when useWorldSpace is false.
class LineRenderer : public Renderer {
  public:
    std::vector<Vector3> positions;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;

    void SetColor(const Color& color) { startColor = endColor = color; }
    void SetWidth(float width) { startWidth = endWidth = width; }

    void Dump(nlohmann::json& out) const override;
};

}  // namespace platform
