/*
 * Builds two grids over the union of the polygons' skip boxes and finds the first polygon that
 * holds a point. The constructor puts each non-null polygon into the fine grid, the coarse banded
 * grid or a list tested at every point of the extent, and keeps a separate list for points outside
 * the extent. The extent has to be complete before reaches, cell sizes or cells can be worked out.
 * A lookup walks the lists that apply to the point, merged by ascending position, and stops at the
 * first polygon whose own test accepts it.
 */
#include "hazard_data/HazardPolygonIndex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "hazard_data/HazardPolygonModel.h"
#include "hazard_data/ThinTriangleReach.h"

namespace QUVO_Base {

namespace {

using Bounds = HazardPolygonModel::Bounds;

// A polygon covering more cells than this is cheaper to test everywhere (or place in the coarse grid) than to list
// in each.
constexpr long kMaxCellsPerPolygon = 64;
// The coarse grid's side at most, and its share of the fine one's: a far-reaching thin triangle lists in about two
// cells per column.
constexpr int kMaxBandedSide = 32;
constexpr int kBandedCoarseness = 4;

// Both ends are inclusive: columns 0 to 2 and rows 0 to 1 count 3 * 2 = 6 cells.
struct CellSpan {
    int x0, y0, x1, y1;
    long Count() const { return long(x1 - x0 + 1) * (y1 - y0 + 1); }
};

// Both lists must ascend. The callers pass lists with no polygon in common, so the result holds no
// duplicates.
std::vector<std::uint32_t> Merged(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::vector<std::uint32_t> merged;
    merged.reserve(a.size() + b.size());
    std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(merged));
    return merged;
}

void Grow(Bounds& bounds, const Bounds& more) {
    bounds = {std::min(bounds.minX, more.minX), std::min(bounds.minY, more.minY), std::max(bounds.maxX, more.maxX),
              std::max(bounds.maxY, more.maxY)};
}

// The reaches of a polygon's thin triangles within the extent.
std::vector<ThinTriangleReach> Reaches(const HazardPolygonModel& poly, const Bounds& extent) {
    std::vector<ThinTriangleReach> reaches;
    // Each entry is the position in indeces of a triangle's first index. ComputeSkipBox lists a
    // triangle only when its three indices name vertices, so they are read unchecked here.
    for (const std::size_t first : poly.ThinTriangles()) {
        reaches.emplace_back(poly.vertices[poly.indeces[first]], poly.vertices[poly.indeces[first + 1]],
                             poly.vertices[poly.indeces[first + 2]], extent);
    }
    return reaches;
}

}  // namespace

// Needs grid.side set first. Cells with 2, 0 and 3 entries give start 0, 2, 2, 5. The visit runs
// twice and must emit the same entries both times, or the second pass would miss the places
// counted by the first.
template <class Visit>
void HazardPolygonIndex::Fill(Grid& grid, const Visit& visit) {
    // Counted, then placed: the visit yields each cell of each polygon once, by ascending polygon, so each cell's
    // list ascends.
    grid.start.assign(static_cast<std::size_t>(grid.side) * grid.side + 1, 0);
    // Counting one cell ahead makes the running sum below turn start[c] into the number of entries
    // before cell c.
    visit([&](std::uint32_t cell, std::uint32_t) { ++grid.start[cell + 1]; });
    for (std::size_t c = 1; c < grid.start.size(); ++c) {
        grid.start[c] += grid.start[c - 1];
    }
    grid.polys.resize(grid.start.back());
    // The next free place of each cell, kept apart so that start stays intact for lookups.
    std::vector<std::uint32_t> filled(grid.start.begin(), grid.start.end() - 1);
    visit([&](std::uint32_t cell, std::uint32_t poly) { grid.polys[filled[cell]++] = poly; });
}

// A null polygon enters no list, so lookups never reach one. After the large polygons are taken
// out, boxed[i] is true just for those of the fine grid.
HazardPolygonIndex::HazardPolygonIndex(const std::vector<std::shared_ptr<HazardPolygonModel>>& polys)
    : indexed_(polys.data()), count_(polys.size()) {
    std::vector<Bounds> bounds(polys.size());
    std::vector<bool> boxed(polys.size(), false);
    minX_ = std::numeric_limits<float>::infinity();
    minY_ = minX_;
    maxX_ = -minX_;
    maxY_ = -minX_;
    std::size_t boxedCount = 0;
    for (std::size_t i = 0; i < polys.size(); ++i) {
        if (polys[i] != nullptr && polys[i]->SkipBounds(bounds[i])) {
            boxed[i] = true;
            ++boxedCount;
            minX_ = std::min(minX_, bounds[i].minX);
            minY_ = std::min(minY_, bounds[i].minY);
            maxX_ = std::max(maxX_, bounds[i].maxX);
            maxY_ = std::max(maxY_, bounds[i].maxY);
        } else if (polys[i] != nullptr) {
            everywhere_.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // Set before the early return, so that an index without any box still tests its polygons
    // through this list.
    outside_ = everywhere_;
    if (boxedCount == 0) {
        return;
    }
    const Bounds extent{minX_, minY_, maxX_, maxY_};
    std::vector<std::uint32_t> thin;
    for (std::size_t i = 0; i < polys.size(); ++i) {
        if (boxed[i] && !polys[i]->ThinTriangles().empty()) {
            // Reaches widen only the bounds used to place the polygon in cells; the extent stays
            // the union of the skip boxes.
            for (const auto& reach : Reaches(*polys[i], extent)) {
                Bounds box;
                if (reach.Box(box)) {
                    Grow(bounds[i], box);
                }
            }
            thin.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // Taken before the large polygons join everywhere_: those have a box and no thin triangles, so
    // they hold no point outside the extent.
    outside_ = Merged(everywhere_, thin);

    // 100 boxed polygons give side 10, so 100 cells; 2,000,000 would give 1414 and are held at
    // 1024.
    Size(fine_, std::clamp(static_cast<int>(std::sqrt(static_cast<double>(boxedCount))), 1, 1024));
    const auto span = [&](std::size_t i) {
        return CellSpan{Column(fine_, bounds[i].minX), Row(fine_, bounds[i].minY), Column(fine_, bounds[i].maxX),
                        Row(fine_, bounds[i].maxY)};
    };
    std::vector<std::uint32_t> large;
    for (std::size_t i = 0; i < polys.size(); ++i) {
        // A span of 8 by 8 cells is 64 and stays in the fine grid; 9 by 8 is 72 and leaves it.
        if (!boxed[i] || span(i).Count() <= kMaxCellsPerPolygon) {
            continue;
        }
        boxed[i] = false;
        (polys[i]->ThinTriangles().empty() ? large : bandedPolys_).push_back(static_cast<std::uint32_t>(i));
    }
    Fill(fine_, [&](const auto& emit) {
        for (std::size_t i = 0; i < polys.size(); ++i) {
            if (!boxed[i]) {
                continue;
            }
            const CellSpan s = span(i);
            for (int y = s.y0; y <= s.y1; ++y) {
                for (int x = s.x0; x <= s.x1; ++x) {
                    emit(static_cast<std::uint32_t>(y * fine_.side + x), static_cast<std::uint32_t>(i));
                }
            }
        }
    });
    PlaceBanded(polys);
    everywhere_ = Merged(everywhere_, large);
}

// Emits a polygon's place k rather than its position, because k also selects its entry in
// bandedFilters_. Places ascend with positions, so the cell lists keep the order FirstHit relies
// on.
void HazardPolygonIndex::PlaceBanded(const std::vector<std::shared_ptr<HazardPolygonModel>>& polys) {
    const std::vector<std::uint32_t>& banded = bandedPolys_;
    if (banded.empty()) {
        return;
    }
    Grid& grid = banded_;
    // A fine side of 100 gives 25; 1024 gives 256, held at 32.
    Size(grid, std::clamp(fine_.side / kBandedCoarseness, 1, kMaxBandedSide));
    const Bounds extent{minX_, minY_, maxX_, maxY_};
    // The cells of one polygon, which its box and reaches may share: found again in the fill's second pass rather
    // than kept for all polygons at once.
    std::vector<std::uint32_t> cells;
    // With keepFilter it also appends the polygon's skip box and strips, so only one pass may set
    // it; a second would store them all twice.
    const auto cellsOf = [&](std::size_t k, bool keepFilter) {
        cells.clear();
        const auto add = [&](int column, int row0, int row1) {
            for (int y = row0; y <= row1; ++y) {
                cells.push_back(static_cast<std::uint32_t>(y * grid.side + column));
            }
        };
        const HazardPolygonModel& poly = *polys[banded[k]];
        Bounds skip;
        poly.SkipBounds(skip);
        if (keepFilter) {
            bandedFilters_.push_back({skip, static_cast<std::uint32_t>(strips_.size()), 0});
        }
        // Every cell of the skip box is listed, since inside it the polygon tests its whole
        // triangle list, not just the thin ones.
        for (int x = Column(grid, skip.minX); x <= Column(grid, skip.maxX); ++x) {
            add(x, Row(grid, skip.minY), Row(grid, skip.maxY));
        }
        for (const auto& reach : Reaches(poly, extent)) {
            Bounds box;
            if (!reach.Box(box)) {
                continue;
            }
            if (keepFilter) {
                strips_.push_back(reach.Around());
            }
            // Column by column: a reach along a diagonal line covers few cells of its box.
            for (int x = Column(grid, box.minX); x <= Column(grid, box.maxX); ++x) {
                float y0, y1;
                if (reach.LatitudesBetween(minX_ + x * grid.cellW, minX_ + (x + 1) * grid.cellW, y0, y1)) {
                    add(x, Row(grid, y0), Row(grid, y1));
                }
            }
        }
        if (keepFilter) {
            bandedFilters_.back().endStrip = static_cast<std::uint32_t>(strips_.size());
        }
        // Fill needs each cell once per polygon. Sorting brings equal cells together, as unique
        // drops only neighbouring duplicates.
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    };
    bool first = true;
    Fill(grid, [&](const auto& emit) {
        for (std::size_t k = 0; k < banded.size(); ++k) {
            cellsOf(k, first);
            for (const std::uint32_t cell : cells) {
                emit(cell, static_cast<std::uint32_t>(k));
            }
        }
        // The counting pass has stored the filters; the placing pass must leave them alone.
        first = false;
    });
}

// Reads the extent, so the constructor calls it after the boxes are gathered. The lower limit
// keeps the divisor in Column and Row above zero.
void HazardPolygonIndex::Size(Grid& grid, int side) const {
    grid.side = side;
    grid.cellW = std::max((double(maxX_) - minX_) / side, std::numeric_limits<double>::min());
    grid.cellH = std::max((double(maxY_) - minY_) / side, std::numeric_limits<double>::min());
}

// With minX_ 0, cell width 2 and side 5, x = 10 gives 5 and is clamped to column 4, so the
// extent's far edge falls in the last cell.
int HazardPolygonIndex::Column(const Grid& grid, float x) const {
    return static_cast<int>(std::clamp((double(x) - minX_) / grid.cellW, 0.0, grid.side - 1.0));
}

int HazardPolygonIndex::Row(const Grid& grid, float y) const {
    return static_cast<int>(std::clamp((double(y) - minY_) / grid.cellH, 0.0, grid.side - 1.0));
}

// True only means that the polygon must still be tested. The strips from firstStrip up to, not
// including, endStrip belong to polygon k.
bool HazardPolygonIndex::BandedMayHold(std::uint32_t k, platform::Vector2 pos) const {
    const Banded& filter = bandedFilters_[k];
    if (pos.x >= filter.skip.minX && pos.x <= filter.skip.maxX && pos.y >= filter.skip.minY &&
        pos.y <= filter.skip.maxY) {
        return true;
    }
    return std::any_of(strips_.begin() + filter.firstStrip, strips_.begin() + filter.endStrip,
                       [&](const ThinTriangleReach::Strip& strip) { return strip.Holds(pos); });
}

// The list must be the one the index was built over, because the stored numbers are positions in
// it.
std::ptrdiff_t HazardPolygonIndex::FirstHit(const std::vector<std::shared_ptr<HazardPolygonModel>>& polys,
                                            platform::Vector2 pos) const {
    // Up to three ascending lists, walked merged so that the polygons keep their order; the banded grid's entries
    // are places in bandedPolys_.
    struct Cursor {
        const std::uint32_t* at = nullptr;
        const std::uint32_t* end = nullptr;
        const std::uint32_t* places = nullptr;
        std::uint32_t Poly() const { return places != nullptr ? places[*at] : *at; }
    };
    std::array<Cursor, 3> lists;
    const auto whole = [](const std::vector<std::uint32_t>& list) {
        return Cursor{list.data(), list.data() + list.size()};
    };
    const auto cell = [&](const Grid& grid, const std::uint32_t* places) {
        // Without banded polygons that grid keeps side 0; the empty cursor then takes no part in
        // the merge.
        if (grid.side == 0) {
            return Cursor{};
        }
        const std::size_t c = static_cast<std::size_t>(Row(grid, pos.y)) * grid.side + Column(grid, pos.x);
        return Cursor{grid.polys.data() + grid.start[c], grid.polys.data() + grid.start[c + 1], places};
    };
    // A NaN coordinate fails these comparisons and goes to the outside list, so it never reaches
    // the cell arithmetic.
    if (fine_.side > 0 && pos.x >= minX_ && pos.x <= maxX_ && pos.y >= minY_ && pos.y <= maxY_) {
        lists = {cell(fine_, nullptr), cell(banded_, bandedPolys_.data()), whole(everywhere_)};
    } else {
        lists[0] = whole(outside_);
    }
    for (;;) {
        Cursor* next = nullptr;
        for (Cursor& list : lists) {
            // The smallest position among the list heads goes first, which makes the first
            // accepted polygon the answer.
            if (list.at != list.end && (next == nullptr || list.Poly() < next->Poly())) {
                next = &list;
            }
        }
        if (next == nullptr) {
            return -1;
        }
        const std::uint32_t poly = next->Poly();
        // Only the banded cursor has places; its entry is the k the filter expects, so it is read
        // before the cursor moves on.
        const bool mayHold = next->places == nullptr || BandedMayHold(*next->at, pos);
        ++next->at;
        if (mayHold && polys[poly]->PolygonInPoint(pos)) {
            return poly;
        }
    }
}

}  // namespace QUVO_Base
