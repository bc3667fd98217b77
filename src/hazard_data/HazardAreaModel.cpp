/*
 * Answers point hits and vertex totals from work done at construction while index_ still describes
 * polys, and by walking polys otherwise. The same Describes test guards the stored counts, so both
 * answers go stale or stay valid together.
 */
#include "hazard_data/HazardAreaModel.h"

#include <algorithm>

namespace QUVO_Base {

bool HazardAreaModel::PolygonInPoint(platform::Vector2 location, std::shared_ptr<HazardPolygonModel>& plyMdl) const {
    plyMdl = nullptr;
    if (index_.Describes(polys)) {
        const std::ptrdiff_t hit = index_.FirstHit(polys, location);
        plyMdl = hit >= 0 ? polys[static_cast<std::size_t>(hit)] : nullptr;
        return plyMdl != nullptr;
    }
    for (const auto& poly : polys) {
        if (poly != nullptr && poly->PolygonInPoint(location)) {
            plyMdl = poly;
            return true;
        }
    }
    return false;
}

HazardAreaModel::CategoryCounts HazardAreaModel::CountCategories(std::size_t& largestPolygon) const {
    if (index_.Describes(polys)) {
        largestPolygon = largestPolygon_;
        return categoryCounts_;
    }
    return Count(polys, largestPolygon);
}

// The constructor calls this while initialising categoryCounts_ and lets it write largestPolygon_.
// That member must stay declared before categoryCounts_, or its default of 0 would overwrite the
// result.
HazardAreaModel::CategoryCounts HazardAreaModel::Count(const std::vector<std::shared_ptr<HazardPolygonModel>>& polys,
                                                       std::size_t& largestPolygon) {
    CategoryCounts counts;
    largestPolygon = 0;
    for (const auto& poly : polys) {
        if (poly != nullptr) {
            // Creates a zero entry on first use; a category without polygons gets no entry.
            CategoryCount& count = counts[poly->categoryId.value()];
            count.vertices += poly->vertices.size();
            count.indeces += poly->indeces.size();
            largestPolygon = std::max(largestPolygon, poly->vertices.size());
        }
    }
    return counts;
}

}  // namespace QUVO_Base
