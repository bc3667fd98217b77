/*
 * Finds the points that outline an object, projects them to the screen and returns the rectangle
 * around them. Find tries the UI path first and falls back to the renderer path, so an object with
 * a RectTransform but no canvas above it can still be found by its mesh or line. Both paths end in
 * Enclosing, which gives no result for an empty list of points.
 */
#include "app/ScreenRectLocator.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace QUVO_Base {

namespace {

using platform::Rect;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;

std::optional<Rect> Enclosing(const std::vector<Vector2>& points) {
    if (points.empty()) {
        return std::nullopt;
    }
    // Starting from the first point rather than from zero keeps the origin out of the result.
    Vector2 lo = points.front();
    Vector2 hi = points.front();
    for (const Vector2& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

std::optional<Rect> UiRect(const SceneObject& object) {
    const auto* rect = dynamic_cast<const platform::RectTransform*>(&object.transform());
    const auto* canvas = object.GetComponentInParent<platform::Canvas>();
    if (rect == nullptr || canvas == nullptr) {
        return std::nullopt;
    }
    std::vector<Vector2> corners;
    for (const Vector3& corner : rect->GetWorldCorners()) {
        // The corners are projected one by one through the root canvas, since nested canvases are
        // drawn as part of it.
        corners.push_back(canvas->rootCanvas().WorldToScreenPoint(corner));
    }
    return Enclosing(corners);
}

// The drawn shape's points in world space: the corners of a mesh's bounds, or a line's points.
std::vector<Vector3> WorldPoints(const SceneObject& object) {
    std::vector<Vector3> points;
    const auto& transform = object.transform();
    const auto* line = object.GetComponent<platform::LineRenderer>();
    // An enabled line takes precedence over a mesh on the same object. If it has no positions, the
    // result is empty and the mesh is not tried.
    if (line != nullptr && line->isActiveAndEnabled()) {
        for (const Vector3& point : line->positions) {
            points.push_back(line->useWorldSpace ? point : transform.TransformPoint(point));
        }
        return points;
    }
    const auto* renderer = object.GetComponent<platform::MeshRenderer>();
    const auto* filter = object.GetComponent<platform::MeshFilter>();
    if (renderer == nullptr || !renderer->isActiveAndEnabled() || filter == nullptr || !filter->mesh) {
        return points;
    }
    const Vector3 lo = filter->mesh->bounds().min();
    const Vector3 hi = filter->mesh->bounds().max();
    // The three low bits of the counter pick low or high for x, y and z, which covers the eight
    // corners. Corner 5, binary 101, takes hi.x, lo.y and hi.z.
    for (int corner = 0; corner < 8; ++corner) {
        points.push_back(
            transform.TransformPoint({corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}));
    }
    return points;
}

std::optional<Rect> RendererRect(const SceneObject& object) {
    const auto points = WorldPoints(object);
    if (points.empty()) {
        return std::nullopt;
    }
    const auto cameras = platform::Camera::AllCameras(object.scene());
    // Searched from the back so that the last camera in the list that draws this layer wins.
    const auto camera = std::find_if(cameras.rbegin(), cameras.rend(),
                                     [&](const platform::Camera* c) { return c->Culls(object.layer()); });
    if (camera == cameras.rend()) {
        return std::nullopt;
    }
    std::vector<Vector2> projected;
    for (const Vector3& point : points) {
        const Vector3 screen = (*camera)->WorldToScreenPoint(point);
        // A perspective projection mirrors points behind the camera, which would stretch the
        // rectangle wrongly, so they are dropped. An orthographic one has no such flip and keeps
        // them.
        if ((*camera)->orthographic || screen.z > 0.0f) {
            projected.push_back(screen.XY());
        }
    }
    return Enclosing(projected);
}

}  // namespace

std::optional<Rect> ScreenRectLocator::Find(const SceneObject& object) {
    if (auto rect = UiRect(object)) {
        return rect;
    }
    return RendererRect(object);
}

}  // namespace QUVO_Base
