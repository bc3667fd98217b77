/*
 * Computes a world-space box around an object and its descendants. GetBoundsRecursion takes the
 * object's own box from RendererBounds, then merges in the result for each child, depth first.
 * RendererBounds turns a mesh or a line into world points and encloses them.
 */
#include "pelmolib/SceneObjectUtility.h"

#include <array>
#include <vector>

#include "platform/engine/LineRenderer.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Transform.h"

namespace PelmoLib::Views::Utils {

namespace {

// A box of zero size counts as no box, which is how a missing renderer is recognised.
bool HasSize(const platform::Bounds& bounds) { return bounds.size() != platform::Vector3::zero(); }

// Needs at least one point. Starting from the first one keeps the origin out of the box.
platform::Bounds Enclosing(const std::vector<platform::Vector3>& points) {
    platform::Bounds bounds(points.front(), platform::Vector3::zero());
    for (const auto& point : points) {
        bounds.Encapsulate(point);
    }
    return bounds;
}

std::vector<platform::Vector3> WorldCorners(const platform::Bounds& local, const platform::Transform& transform) {
    const platform::Vector3 lo = local.min();
    const platform::Vector3 hi = local.max();
    std::vector<platform::Vector3> corners;
    // The three bits of i choose low or high per axis: 5 (binary 101) gives hi.x, lo.y, hi.z.
    // Every corner is transformed because rotation can make any of them the outermost.
    for (int i = 0; i < 8; ++i) {
        corners.push_back(
            transform.TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    }
    return corners;
}

std::vector<platform::Vector3> LinePoints(const platform::LineRenderer& line) {
    std::vector<platform::Vector3> points;
    for (const auto& position : line.positions) {
        points.push_back(line.useWorldSpace ? position : line.transform().TransformPoint(position));
    }
    return points;
}

}  // namespace

platform::Bounds SceneObjectUtility::RendererBounds(const platform::SceneObject& object) {
    if (object.GetComponent<platform::MeshRenderer>() != nullptr) {
        const auto* filter = object.GetComponent<platform::MeshFilter>();
        if (filter != nullptr && filter->mesh != nullptr && filter->mesh->vertexCount() > 0) {
            return Enclosing(WorldCorners(filter->mesh->bounds(), object.transform()));
        }
    }
    // Reached also when there is a mesh renderer but no mesh with vertices; a usable mesh takes
    // precedence over the line.
    if (const auto* line = object.GetComponent<platform::LineRenderer>(); line != nullptr && !line->positions.empty()) {
        return Enclosing(LinePoints(*line));
    }
    return {};
}

platform::Bounds SceneObjectUtility::GetBoundsRecursion(const platform::SceneObject& parent) {
    platform::Bounds bounds = RendererBounds(parent);
    const platform::Transform& transform = parent.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        const platform::Bounds child = GetBoundsRecursion(transform.GetChild(i).sceneObject());
        // A parent without a box of its own takes over the child's box whole.
        if (!HasSize(bounds)) {
            bounds = child;
        } else {
            bounds.Encapsulate(child.min());
            bounds.Encapsulate(child.max());
        }
    }
    return bounds;
}

}  // namespace PelmoLib::Views::Utils
