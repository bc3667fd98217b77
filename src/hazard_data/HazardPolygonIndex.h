#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "hazard_data/HazardPolygonModel.h"
#include "hazard_data/ThinTriangleReach.h"
#include "platform/core/math/Vector2.h"

namespace QUVO_Base {

// A grid over the boxes outside which a polygon holds no point, so that finding the polygon under a point tests
// only the few whose boxes contain it. Built once with the model, on the loading thread. A thin triangle's rounding
// can accept points along its lines beyond its polygon's box: such polygons are placed by where that can happen
// within the grid's extent (in a coarser grid when it reaches far), and tested at every point outside the extent.
// Polygons without a box, and other polygons too large for a few cells, are tested at every point.
class HazardPolygonIndex {
  public:
    HazardPolygonIndex() = default;
    explicit HazardPolygonIndex(const std::vector<std::shared_ptr<HazardPolygonModel>>& polys);
    // A copy describes no list: the list it would describe is another one. A move keeps the list's storage.
    HazardPolygonIndex(const HazardPolygonIndex&) {}
    HazardPolygonIndex& operator=(const HazardPolygonIndex& other) {
        if (this != &other) *this = HazardPolygonIndex();
        return *this;
    }
    HazardPolygonIndex(HazardPolygonIndex&&) = default;
    HazardPolygonIndex& operator=(HazardPolygonIndex&&) = default;

    // The first position, in the order given, of a polygon that holds pos; -1 when none does.
    std::ptrdiff_t FirstHit(const std::vector<std::shared_ptr<HazardPolygonModel>>& polys, platform::Vector2 pos) const;
    // Whether the index was built over this list as it stands now (same storage, same length).
    bool Describes(const std::vector<std::shared_ptr<HazardPolygonModel>>& polys) const {
        return polys.data() == indexed_ && polys.size() == count_;
    }

  private:
    // Cells of one grid over the extent: polygon lists ascending within each cell.
    struct Grid {
        int side = 0;
        double cellW = 1, cellH = 1;
        std::vector<std::uint32_t> start;  // cell c holds polys[start[c] .. start[c + 1])
        std::vector<std::uint32_t> polys;
    };
    // Gives the grid its side and the cell sizes that divide the extent by it.
    void Size(Grid& grid, int side) const;
    // The column and row of a coordinate, clamped to the grid: a box's cells hold every point of the box.
    int Column(const Grid& grid, float x) const;
    int Row(const Grid& grid, float y) const;
    // Fills the grid from visit(emit), which calls emit(cell, polygon) for every entry.
    template <class Visit>
    static void Fill(Grid& grid, const Visit& visit);
    // Lists polygons whose thin triangles reach far in the coarse grid, column by column along their reach.
    void PlaceBanded(const std::vector<std::shared_ptr<HazardPolygonModel>>& polys);
    // Whether the banded polygon k may hold pos by its skip box and strips.
    bool BandedMayHold(std::uint32_t k, platform::Vector2 pos) const;

    const std::shared_ptr<HazardPolygonModel>* indexed_ = nullptr;
    std::size_t count_ = 0;
    // The grids' extent: the union of the polygons' skip boxes.
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    Grid fine_;    // about one polygon per cell
    Grid banded_;  // polygons whose thin triangles reach far, by their place in bandedPolys_
    // Each of those polygons' skip box and the strips that hold its reaches, tested before the polygon itself:
    // they lie together, where the polygons' own arrays are scattered.
    struct Banded {
        HazardPolygonModel::Bounds skip;
        std::uint32_t firstStrip = 0, endStrip = 0;
    };
    std::vector<std::uint32_t> bandedPolys_;  // ascending
    std::vector<Banded> bandedFilters_;
    std::vector<ThinTriangleReach::Strip> strips_;
    std::vector<std::uint32_t> everywhere_;  // ascending: tested at every point of the extent
    std::vector<std::uint32_t> outside_;     // ascending: all that can hold a point outside the extent
};

}  // namespace QUVO_Base
