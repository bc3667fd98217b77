/*
 * Turns each point of a line into two vertices that differ only in their side, then joins
 * neighbouring pairs with two triangles. PointsOf settles first whether the line closes, and the
 * tangents at the seam depend on that.
 */
#include "platform/qt/LineStripBuilder.h"

namespace platform {

namespace {

glm::vec3 Direction(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // Coinciding points give a zero direction instead of a division by zero.
    return length > 0 ? d / length : glm::vec3(0);
}

// The line's points, the first once more at the end of a loop.
std::vector<glm::vec3> PointsOf(const RenderFrame::Line& line) {
    std::vector<glm::vec3> points;
    points.reserve(line.points.size() + 1);
    for (const Vector3& point : line.points) points.push_back(point.ToGlm());
    if (line.loop && points.size() > 2) points.push_back(points.front());
    return points;
}

// The averaged direction of the two segments that meet at point i; a closed loop joins its ends smoothly.
glm::vec3 Tangent(const std::vector<glm::vec3>& points, bool closed, std::size_t i) {
    const std::size_t last = points.size() - 1;
    const bool first = i == 0;
    const bool end = i == last;
    // In a closed line the last point repeats the first, so the segment before point 0 runs from
    // last - 1 to last.
    const glm::vec3 before = !first   ? Direction(points[i - 1], points[i])
                             : closed ? Direction(points[last - 1], points[last])
                                      : glm::vec3(0);
    const glm::vec3 after = !end     ? Direction(points[i], points[i + 1])
                            : closed ? Direction(points[0], points[1])
                                     : glm::vec3(0);
    const glm::vec3 sum = before + after;
    const float length = glm::length(sum);
    // Where the line turns straight back the two directions cancel out, and the outgoing one is
    // used, or the incoming one if that is zero.
    return length > 0 ? sum / length : (glm::length(after) > 0 ? after : before);
}

}  // namespace

LineStripBuilder::Strip LineStripBuilder::Build(const RenderFrame::Line& line) {
    Strip strip;
    const auto points = PointsOf(line);
    // Only the repeated first point can make the list longer than the input.
    const bool closed = points.size() > line.points.size();
    const std::size_t count = points.size();
    if (count < 2) {
        return strip;
    }
    strip.vertices.reserve(count * 2);
    strip.indices.reserve((count - 1) * 6);
    for (std::size_t i = 0; i < count; ++i) {
        // Width and colour advance by index, not by distance: of five points, the second has t =
        // 0.25. The early return keeps the divisor above zero.
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const float width = glm::mix(line.startWidth, line.endWidth, t);
        const glm::vec4 color = glm::mix(line.startColor, line.endColor, t);
        const glm::vec3 tangent = Tangent(points, closed, i);
        strip.vertices.push_back({points[i], color, tangent, -1.0f, width});
        strip.vertices.push_back({points[i], color, tangent, 1.0f, width});
    }
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        // Point i owns vertices 2i and 2i + 1, so segment 1 gives the triangles 2, 3, 4 and 3, 5,
        // 4.
        const std::uint32_t a = i * 2;
        strip.indices.insert(strip.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    return strip;
}

}  // namespace platform
