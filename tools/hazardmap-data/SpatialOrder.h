#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QUVO_Base::DataTool {

// The order in which rows go into a database so that row ids, and with them pages, follow space: rows sorted by the
// Hilbert key of their box centres over the box of all centres. A box read by the app then touches few pages.
class SpatialOrder {
  public:
    void Add(double lon, double lat) { centres_.push_back({lon, lat}); }
    std::size_t Size() const { return centres_.size(); }

    // The positions (in the order of Add) of the rows to write first, second, ...; equal keys keep their order.
    std::vector<std::size_t> WriteOrder() const;

    // The position of cell (x, y) along the Hilbert curve through a 65536 x 65536 grid.
    static std::uint64_t HilbertKey(std::uint32_t x, std::uint32_t y);

  private:
    struct Centre {
        double lon, lat;
    };
    std::vector<Centre> centres_;
};

}  // namespace QUVO_Base::DataTool
