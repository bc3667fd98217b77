#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math/Vector2.h"

namespace QUVO_Base {

class HazardPolygonModel;

// A grid over the boxes outside which a polygon holds no point, so that finding the polygon under a point tests
// only the few whose boxes contain it. Built once with the model, on the loading thread. Polygons without such a
// box, and polygons too large for a few cells, are tested at every point.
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
    // The cell of pos, or -1 outside the grid.
    std::ptrdiff_t Cell(platform::Vector2 pos) const;

    const std::shared_ptr<HazardPolygonModel>* indexed_ = nullptr;
    std::size_t count_ = 0;
    float minX_ = 0, minY_ = 0, cellW_ = 1, cellH_ = 1;
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint32_t> cellStart_;  // cell c holds cellPolys_[cellStart_[c] .. cellStart_[c + 1])
    std::vector<std::uint32_t> cellPolys_;  // ascending within a cell
    std::vector<std::uint32_t> everywhere_; // ascending
};

}  // namespace QUVO_Base
