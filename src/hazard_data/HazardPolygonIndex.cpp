/*
 * Finds the first polygon under a point by testing the candidates of one grid cell together with
 * those kept for every point. The constructor counts the entries per cell, turns the counts into
 * offsets and then fills one flat array. Both candidate lists hold ascending positions, which
 * FirstHit relies on to respect the polygon order.
 */
#include "hazard_data/HazardPolygonIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hazard_data/HazardPolygonModel.h"

namespace QUVO_Base {

namespace {

// A polygon covering more cells than this is cheaper to test everywhere than to list in each.
constexpr long kMaxCellsPerPolygon = 64;

// Both corners are inclusive: columns 2 to 4 in a single row count as three cells.
struct CellSpan {
    int x0, y0, x1, y1;
    long Count() const { return long(x1 - x0 + 1) * (y1 - y0 + 1); }
};

}  // namespace

HazardPolygonIndex::HazardPolygonIndex(const std::vector<std::shared_ptr<HazardPolygonModel>>& polys)
    : indexed_(polys.data()), count_(polys.size()) {
    std::vector<HazardPolygonModel::Bounds> bounds(polys.size());
    std::vector<bool> boxed(polys.size(), false);
    float maxX = -std::numeric_limits<float>::infinity(), maxY = maxX;
    minX_ = std::numeric_limits<float>::infinity();
    minY_ = minX_;
    std::size_t boxedCount = 0;
    for (std::size_t i = 0; i < polys.size(); ++i) {
        // A null entry goes into neither list, so FirstHit never dereferences one.
        if (polys[i] != nullptr && polys[i]->HitBounds(bounds[i])) {
            boxed[i] = true;
            ++boxedCount;
            minX_ = std::min(minX_, bounds[i].minX);
            minY_ = std::min(minY_, bounds[i].minY);
            maxX = std::max(maxX, bounds[i].maxX);
            maxY = std::max(maxY, bounds[i].maxY);
        } else if (polys[i] != nullptr) {
            everywhere_.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // The grid keeps zero columns, Cell answers -1 for every point and FirstHit walks everywhere_
    // alone.
    if (boxedCount == 0) {
        return;
    }
    // About one polygon per cell.
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(boxedCount))), 1, 1024);
    // The grid is square: 50 boxed polygons give a side of 7 and thus 49 cells.
    columns_ = side;
    rows_ = side;
    // The lower limit keeps the later divisions from dividing by zero.
    cellW_ = std::max((maxX - minX_) / side, std::numeric_limits<float>::min());
    cellH_ = std::max((maxY - minY_) / side, std::numeric_limits<float>::min());
    // Cell divides in the same way, so a point inside a box falls into one of the cells that list
    // it. The clamp puts the outermost edge, which would land one past the end, into the last
    // cell.
    const auto span = [&](const HazardPolygonModel::Bounds& b) {
        const auto column = [&](float x) { return std::clamp(int((x - minX_) / cellW_), 0, columns_ - 1); };
        const auto row = [&](float y) { return std::clamp(int((y - minY_) / cellH_), 0, rows_ - 1); };
        return CellSpan{column(b.minX), row(b.minY), column(b.maxX), row(b.maxY)};
    };
    cellStart_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
    std::vector<std::uint32_t> large;
    for (std::size_t i = 0; i < polys.size(); ++i) {
        if (!boxed[i]) {
            continue;
        }
        const CellSpan s = span(bounds[i]);
        if (s.Count() > kMaxCellsPerPolygon) {
            large.push_back(static_cast<std::uint32_t>(i));
            // Clearing the flag makes the fill pass skip this polygon too; both passes must cover
            // the same ones or the offsets would not match.
            boxed[i] = false;
            continue;
        }
        for (int y = s.y0; y <= s.y1; ++y) {
            for (int x = s.x0; x <= s.x1; ++x) {
                ++cellStart_[static_cast<std::size_t>(y) * columns_ + x + 1];
            }
        }
    }
    // Each count was stored one slot after its cell, so a running sum gives the starts: counts 2,
    // 0, 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5.
    for (std::size_t c = 1; c < cellStart_.size(); ++c) {
        cellStart_[c] += cellStart_[c - 1];
    }
    cellPolys_.resize(cellStart_.back());
    // Write positions per cell, copied because cellStart_ itself must keep the starts.
    std::vector<std::uint32_t> filled(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < polys.size(); ++i) {
        if (!boxed[i]) {
            continue;
        }
        const CellSpan s = span(bounds[i]);
        for (int y = s.y0; y <= s.y1; ++y) {
            for (int x = s.x0; x <= s.x1; ++x) {
                cellPolys_[filled[static_cast<std::size_t>(y) * columns_ + x]++] = static_cast<std::uint32_t>(i);
            }
        }
    }
    std::vector<std::uint32_t> merged;
    // std::merge needs sorted input, which holds because both lists were filled in ascending
    // order.
    std::merge(everywhere_.begin(), everywhere_.end(), large.begin(), large.end(), std::back_inserter(merged));
    everywhere_ = std::move(merged);
}

std::ptrdiff_t HazardPolygonIndex::Cell(platform::Vector2 pos) const {
    // The negated comparisons also turn away NaN coordinates.
    if (columns_ == 0 || !(pos.x >= minX_) || !(pos.y >= minY_)) {
        return -1;
    }
    const float fx = (pos.x - minX_) / cellW_, fy = (pos.y - minY_) / cellH_;
    // A point on the grid's far edge belongs to its last cell.
    if (!(fx <= columns_) || !(fy <= rows_)) {
        return -1;
    }
    // With ten columns, a point exactly on the far edge gives 10 and is moved to column 9.
    const int x = std::min(static_cast<int>(fx), columns_ - 1), y = std::min(static_cast<int>(fy), rows_ - 1);
    return static_cast<std::ptrdiff_t>(y) * columns_ + x;
}

std::ptrdiff_t HazardPolygonIndex::FirstHit(const std::vector<std::shared_ptr<HazardPolygonModel>>& polys,
                                            platform::Vector2 pos) const {
    const std::ptrdiff_t cell = Cell(pos);
    // Outside the grid both pointers are equal, so the cell list is empty. The polygons passed in
    // must be the list the index was built over, since the stored numbers are positions in it.
    const std::uint32_t* a = cellPolys_.data() + (cell >= 0 ? cellStart_[cell] : 0);
    const std::uint32_t* aEnd = cellPolys_.data() + (cell >= 0 ? cellStart_[cell + 1] : 0);
    const std::uint32_t* b = everywhere_.data();
    const std::uint32_t* bEnd = b + everywhere_.size();
    // Both lists ascend: walking them merged keeps the order of the polygons.
    while (a != aEnd || b != bEnd) {
        // A cell list of 1, 4 and an everywhere list of 2 are tested as 1, 2, 4.
        const std::uint32_t next = (b == bEnd || (a != aEnd && *a < *b)) ? *a++ : *b++;
        if (polys[next]->PolygonInPoint(pos)) {
            return next;
        }
    }
    return -1;
}

}  // namespace QUVO_Base
