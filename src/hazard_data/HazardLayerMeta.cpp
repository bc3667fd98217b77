#include "hazard_data/HazardLayerMeta.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "hazard_data/HazardLayerModelBuilder.h"
#include "hazard_data/HazardLayerType.h"
#include "platform/core/EngineLog.h"
#include "platform/core/NumberText.h"

namespace QUVO_Base {

namespace {

constexpr std::string_view kCategoryPrefix = "category.";
constexpr std::array<std::string_view, 4> kExtentKeys = {"min_lon", "max_lon", "min_lat", "max_lat"};

// The four extent values of a layer as they come, in the order of kExtentKeys.
using ExtentValues = std::array<std::optional<float>, 4>;

void Take(HazardLayerMeta& meta, ExtentValues& extent, const HazardDataConnection::LayerMeta& row) {
    const std::string_view key = row.key;
    if (key == "source") {
        meta.source = row.value;
    } else if (key == "date") {
        meta.date = row.value;
    } else if (key == "version") {
        meta.version = row.value;
    } else if (key.starts_with(kCategoryPrefix)) {
        if (const auto category = platform::NumberText::Parse<int>(key.substr(kCategoryPrefix.size()))) {
            meta.categoryTexts[*category] = HazardLayerModelBuilder::ConvertLanguageInfos(row.value);
        }
    } else {
        for (std::size_t i = 0; i < kExtentKeys.size(); ++i) {
            if (key == kExtentKeys[i]) {
                extent[i] = platform::NumberText::Parse<float>(row.value);
            }
        }
    }
}

// None unless all four are numbers and the box is not inverted.
std::optional<platform::Rect> Coverage(const ExtentValues& extent) {
    for (const auto& value : extent) {
        if (!value) {
            return std::nullopt;
        }
    }
    if (*extent[0] > *extent[1] || *extent[2] > *extent[3]) {
        return std::nullopt;
    }
    return platform::Rect::MinMaxRect(*extent[0], *extent[2], *extent[1], *extent[3]);
}

// What a query gives, or nothing with a warning: what a database tells about its layers is an addition it opens
// without. A table of another form tells nothing, and the coverage is then measured all the same.
template <class Query>
auto OrNothing(Query query) -> decltype(query()) {
    try {
        return query();
    } catch (const std::exception& e) {
        platform::EngineLog::Warning(std::string("layer_meta: ") + e.what());
        return {};
    }
}

// An icon layer has no polygons, so it stores no extent and has none to measure; a layer of unknown kind may have some.
bool MayHavePolygons(const HazardDataConnection& conn, int layerId) {
    try {
        return static_cast<HazardLayerType>(conn.GetHazardType(layerId)) != HazardLayerType::Icon;
    } catch (const std::exception&) {
        return true;
    }
}

std::optional<platform::Rect> CoverageOf(const HazardLayerMeta::Table& table, int layerId) {
    const auto entry = table.find(layerId);
    return entry != table.end() ? entry->second.coverage : std::nullopt;
}

// Gives each layer without a coverage the extent of its polygons, all layers measured in one pass over the index.
void Measure(const HazardDataConnection& conn, HazardLayerMeta::Table& table) {
    for (const auto& extent : OrNothing([&] { return conn.GetLayerExtents(); })) {
        auto& coverage = table[extent.layerId].coverage;
        if (!coverage) {
            coverage = platform::Rect::MinMaxRect(extent.min_lon, extent.min_lat, extent.max_lon, extent.max_lat);
        }
    }
}

}  // namespace

HazardLayerMeta::Table HazardLayerMeta::Read(const HazardDataConnection& conn) {
    Table table;
    std::unordered_map<int, ExtentValues> extents;
    for (const auto& row : OrNothing([&] { return conn.GetLayerMetas(); })) {
        Take(table[row.layerId], extents[row.layerId], row);
    }
    // Each layer without a stored extent, with the layer whose polygons it shows (a sub-layer's are its parent's).
    std::vector<std::pair<int, int>> uncovered;
    for (const auto& [layerId, extent] : extents) {
        table[layerId].coverage = Coverage(extent);
        if (!table[layerId].coverage) {
            uncovered.emplace_back(layerId, HazardLayerModelBuilder::ParentLayer(conn, layerId));
        }
    }
    const bool measure = extents.empty() || std::ranges::any_of(uncovered, [&](const auto& layer) {
                             return !CoverageOf(table, layer.second) && MayHavePolygons(conn, layer.second);
                         });
    if (measure) {
        Measure(conn, table);
    }
    for (const auto& [layerId, parent] : uncovered) {
        if (layerId != parent && !table[layerId].coverage) {
            table[layerId].coverage = CoverageOf(table, parent);
        }
    }
    return table;
}

}  // namespace QUVO_Base
