#include "platform/qt/LineStripBuilder.h"

namespace platform {

namespace {

glm::vec3 Direction(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    return length > 0 ? d / length : glm::vec3(0);
}

// The averaged direction of the two segments that meet at point i.
glm::vec3 Tangent(const RenderFrame::Line& line, std::size_t i) {
    const std::size_t last = line.points.size() - 1;
    const glm::vec3 before = i > 0 ? Direction(line.points[i - 1], line.points[i]) : glm::vec3(0);
    const glm::vec3 after = i < last ? Direction(line.points[i], line.points[i + 1]) : glm::vec3(0);
    const glm::vec3 sum = before + after;
    const float length = glm::length(sum);
    return length > 0 ? sum / length : (glm::length(after) > 0 ? after : before);
}

}  // namespace

LineStripBuilder::Strip LineStripBuilder::Build(const RenderFrame::Line& line) {
    Strip strip;
    const std::size_t count = line.points.size();
    if (count < 2) {
        return strip;
    }
    strip.vertices.reserve(count * 2);
    strip.indices.reserve((count - 1) * 6);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const float width = glm::mix(line.startWidth, line.endWidth, t);
        const glm::vec4 color = glm::mix(line.startColor, line.endColor, t);
        const glm::vec3 tangent = Tangent(line, i);
        strip.vertices.push_back({line.points[i], color, tangent, -1.0f, width});
        strip.vertices.push_back({line.points[i], color, tangent, 1.0f, width});
    }
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        const std::uint32_t a = i * 2;
        strip.indices.insert(strip.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    return strip;
}

}  // namespace platform
