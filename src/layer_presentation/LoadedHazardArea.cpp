#include "layer_presentation/LoadedHazardArea.h"

#include <algorithm>

namespace QUVO_Base {

namespace {

using platform::Rect;
using platform::Vector2;

bool Holds(const Rect& rect, Vector2 point) {
    return point.x >= rect.xMin() && point.x <= rect.xMax() && point.y >= rect.yMin() && point.y <= rect.yMax();
}

std::optional<Rect> Intersection(const Rect& a, const Rect& b) {
    const float xMin = std::max(a.xMin(), b.xMin());
    const float yMin = std::max(a.yMin(), b.yMin());
    const float xMax = std::min(a.xMax(), b.xMax());
    const float yMax = std::min(a.yMax(), b.yMax());
    if (xMin > xMax || yMin > yMax) {
        return std::nullopt;
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// A box centred on the view differs from it by rounding (a float step is 1.5e-5 degrees at 140 degrees east):
// edges this close (about 2 m) are one.
constexpr float kSameEdge = 2e-5f;

// The view's edges and every edge inside it, in order, once each.
std::vector<float> Cuts(float low, float high, std::vector<float> edges) {
    std::erase_if(edges, [&](float edge) { return edge <= low + kSameEdge || edge >= high - kSameEdge; });
    std::sort(edges.begin(), edges.end());
    std::vector<float> cuts{low};
    for (const float edge : edges) {
        if (edge - cuts.back() > kSameEdge) {
            cuts.push_back(edge);
        }
    }
    cuts.push_back(high);
    return cuts;
}

}  // namespace

std::optional<Rect> LoadedHazardArea::Shown(std::size_t i) const {
    const Layer& layer = layers_[i];
    if (layer.drawnAsTiles) {
        // Its tiles show wherever it has data, polygons or not.
        return layer.coverage.value_or(Rect::MinMaxRect(-180.0f, -90.0f, 180.0f, 90.0f));
    }
    return Loaded(i);
}

std::optional<Rect> LoadedHazardArea::Loaded(std::size_t i) const {
    const Layer& layer = layers_[i];
    if (!layer.coverage) {
        return std::nullopt;
    }
    return Intersection(layer.queryBox, *layer.coverage);
}

bool LoadedHazardArea::IsLoaded(std::size_t i, Vector2 point) const {
    if (i >= layers_.size()) {
        return false;
    }
    const auto loaded = Loaded(i);
    return loaded && Holds(*loaded, point);
}

bool LoadedHazardArea::IsShownAnywhere(Vector2 point) const {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (const auto shown = Shown(i); shown && Holds(*shown, point)) {
            return true;
        }
    }
    return false;
}

// The view is cut into cells at every edge of what the layers show; a cell whose centre no layer shows is veiled, and
// the veiled cells of a row are joined.
std::vector<Rect> LoadedHazardArea::VeiledRects(Rect view) const {
    if (layers_.empty() || view.width <= 0 || view.height <= 0) {
        return {};
    }
    std::vector<float> xEdges, yEdges;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (const auto shown = Shown(i)) {
            xEdges.insert(xEdges.end(), {shown->xMin(), shown->xMax()});
            yEdges.insert(yEdges.end(), {shown->yMin(), shown->yMax()});
        }
    }
    const auto xs = Cuts(view.xMin(), view.xMax(), std::move(xEdges));
    const auto ys = Cuts(view.yMin(), view.yMax(), std::move(yEdges));
    std::vector<Rect> veiled;
    for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
        std::optional<float> runStart;
        for (std::size_t column = 0; column + 1 < xs.size(); ++column) {
            const Vector2 centre((xs[column] + xs[column + 1]) / 2, (ys[row] + ys[row + 1]) / 2);
            const bool isVeiled = !IsShownAnywhere(centre);
            if (isVeiled && !runStart) {
                runStart = xs[column];
            }
            if (runStart && (!isVeiled || column + 2 == xs.size())) {
                const float runEnd = isVeiled ? xs[column + 1] : xs[column];
                veiled.push_back(Rect::MinMaxRect(*runStart, ys[row], runEnd, ys[row + 1]));
                runStart.reset();
            }
        }
    }
    return veiled;
}

bool LoadedHazardArea::NeedsZoomIn(Rect view) const {
    return std::ranges::any_of(layers_, [&](const Layer& layer) {
        return !layer.drawnAsTiles && (layer.queryBox.width < view.width || layer.queryBox.height < view.height);
    });
}

}  // namespace QUVO_Base
