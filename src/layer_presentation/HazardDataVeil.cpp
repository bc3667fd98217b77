/*
 * Builds the mesh that hatches the parts of a view without loaded data. SetLoaded just stores the
 * loaded area and raises a refresh request; the mesh changes when UpdateCoordinates next brings a
 * converter. That call takes the veiled rectangles in degrees, turns them into rectangles of the
 * drawing plane, cuts diagonal stripes out of them and replaces the mesh's contents.
 */
#include "layer_presentation/HazardDataVeil.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "layer_presentation/ICoordinateConverter.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

namespace {

using platform::Rect;
using platform::Vector2;
using platform::Vector3;

constexpr platform::Color kHatchColor{0.35f, 0.38f, 0.42f, 0.35f};
// Just before the hazard areas' queue, so they draw over it.
constexpr int kVeilQueue = platform::Shader::kTransparentQueue - 1;

// The part of a convex polygon where a·p (p's x minus y) lies on the kept side of the limit.
std::vector<Vector2> Clip(const std::vector<Vector2>& polygon, float limit, bool keepAbove) {
    // Positive on the kept side and zero on the limit itself, so a corner lying on the limit is
    // kept.
    const auto side = [&](Vector2 p) { return keepAbove ? (p.x - p.y) - limit : limit - (p.x - p.y); };
    std::vector<Vector2> clipped;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[(i + 1) % polygon.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) {
            clipped.push_back(a);
        }
        if ((sa >= 0) != (sb >= 0)) {
            // The signs differ here, so the divisor is never zero. With sa = 3 and sb = -1, t is
            // 0.75, three quarters of the way to b.
            const float t = sa / (sa - sb);
            clipped.push_back(a + (b - a) * t);
        }
    }
    return clipped;
}

// The converter may flip an axis, so the converted corners are sorted again into minimum and
// maximum.
Rect PlaneRect(const ICoordinateConverter& converter, const Rect& degrees) {
    Vector2 a, b;
    converter.Convert(degrees.xMin(), degrees.yMin(), a);
    converter.Convert(degrees.xMax(), degrees.yMax(), b);
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

}  // namespace

void HazardDataVeil::Awake() {
    auto* filter = sceneObject().GetComponent<platform::MeshFilter>();
    auto* renderer = sceneObject().GetComponent<platform::MeshRenderer>();
    // Made even when the filter or renderer is absent, because UpdateCoordinates writes to it
    // without a check.
    mesh_ = std::make_shared<platform::Mesh>();
    mesh_->name = "HazardDataVeil";
    auto material = platform::Material::Create("_QUVO_Base/StencilOverlayShader");
    material->color = kHatchColor;
    material->SetRenderQueue(kVeilQueue);
    if (filter != nullptr && renderer != nullptr) {
        filter->mesh = mesh_;
        renderer->material = material;
    }
}

void HazardDataVeil::SetLoaded(LoadedHazardArea loaded) {
    loaded_ = std::move(loaded);
    OnRefreshRequest.Raise();
}

void HazardDataVeil::UpdateCoordinates(const ICoordinateConverter& converter) {
    veiledRects_ = loaded_.VeiledRects(converter.rect());
    std::vector<Vector3> vertices;
    std::vector<std::int32_t> triangles;
    for (const Rect& rect : veiledRects_) {
        AppendHatch(PlaneRect(converter, rect), vertices, triangles);
    }
    // The old triangles number the old vertices, so both go before the new ones are set.
    mesh_->Clear();
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetTriangles(std::move(triangles));
}

// Diagonal stripes at fixed places of the plane, so that neighbouring rectangles continue each other's stripes.
void HazardDataVeil::AppendHatch(Rect plane, std::vector<Vector3>& vertices, std::vector<std::int32_t>& triangles) {
    if (plane.width <= 0 || plane.height <= 0) {
        return;
    }
    const std::vector<Vector2> corners = {plane.min(), {plane.xMax(), plane.yMin()}, plane.max(),
                                          {plane.xMin(), plane.yMax()}};
    const float low = plane.xMin() - plane.yMax();
    const float high = plane.xMax() - plane.yMin();
    // Starts are multiples of the spacing. With low = -10 and high = 20 they are -18, 0 and 18;
    // the stripe from -18 to -14 misses the rectangle and is skipped below for having no corners.
    for (float start = std::floor(low / kStripeSpacing) * kStripeSpacing; start < high; start += kStripeSpacing) {
        const auto stripe = Clip(Clip(corners, start, true), start + kStripeWidth, false);
        if (stripe.size() < 3) {
            continue;
        }
        const auto first = static_cast<std::int32_t>(vertices.size());
        for (const Vector2 p : stripe) {
            vertices.emplace_back(p.x, 0.0f, p.y);
        }
        // A fan from the first corner, which works because a clipped stripe is convex: five
        // corners give three triangles.
        for (std::int32_t i = 1; i + 1 < static_cast<std::int32_t>(stripe.size()); ++i) {
            triangles.insert(triangles.end(), {first, first + i, first + i + 1});
        }
    }
}

void HazardDataVeil::Dump(nlohmann::json& out) const {
    Component::Dump(out);
    auto& rects = out["veiledRects"] = nlohmann::json::array();
    for (const Rect& rect : veiledRects_) {
        rects.push_back({rect.x, rect.y, rect.width, rect.height});
    }
}

}  // namespace QUVO_Base
