#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/qt/RenderFrame.h"

namespace platform {

// Turns a polyline into a strip of quads. The strip is built once per line version; the vertex shader
// pushes each vertex sideways by half its width across the tangent as seen by the camera.
class LineStripBuilder {
  public:
    struct Vertex {
        glm::vec3 position;
        glm::vec4 color;
        glm::vec3 tangent;
        float side;  // -1 or +1
        float width;
    };
    struct Strip {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
    };

    // Fewer than two points give an empty strip; a loop of three or more points closes back to its first.
    static Strip Build(const RenderFrame::Line& line);
};

}  // namespace platform
