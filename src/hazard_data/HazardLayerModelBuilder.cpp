/*
 * Turns the database rows of one layer into a model for a visible area. Build finds the layer
 * whose rows are to be read (a sub-layer shows its parent's), settles the kind and hands over to
 * the icon or the area path. Both paths widen or narrow the area to a query box, query, convert
 * the rows and join the stored paths to the root. Area builds also take over polygons from the
 * request instead of decoding them again. Nothing is kept between builds except the log of bad
 * rows, and failures leave as exceptions.
 */
#include "hazard_data/HazardLayerModelBuilder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardFloodDepthAreaModel.h"
#include "hazard_data/HazardIconModel.h"
#include "hazard_data/HazardPolygonBlobDecoder.h"
#include "platform/core/CompositeFormat.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"

namespace QUVO_Base {

namespace {

using Clock = std::chrono::steady_clock;
using platform::Rect;
using platform::Vector2;

std::string Seconds(Clock::duration duration) {
    return platform::ShortestText(std::chrono::duration<double>(duration).count());
}

// Keeps the centre and replaces the size: the first argument of Rect is the minimum corner, hence
// half the size is taken off. A centre of x 10 with a width of 4 gives x from 8 to 12.
Rect CenteredBox(Rect area, Vector2 size) { return Rect(area.center() - size / 2.0f, size); }

// Inserts under a key that must be new, as the builds' dictionaries do.
template <class Map, class Value>
void AddUnique(Map& map, int key, Value value) {
    // emplace leaves an existing entry as it is and reports false, so a repeated key ends the
    // whole build instead of silently losing one of the two values.
    if (!map.emplace(key, std::move(value)).second) {
        throw platform::ArgumentException("An item with the same key has already been added. Key: " +
                                          std::to_string(key));
    }
}

// The caller counts from 1, so the question is first asked at row 256, then at 512 and so on; a
// layer with fewer rows is built to the end. The exception leaves through the row visit, which
// drops the polygons gathered so far.
void ThrowIfAbandoned(const HazardLayerModelBuilder::Request& request, int rows) {
    if (rows % HazardLayerModelBuilder::kRowsPerAbandonCheck == 0 && request.abandoned && request.abandoned()) {
        throw platform::OperationCanceledException();
    }
}

}  // namespace

// badRows_ is never null after this, and DecodePolygon relies on that. A null connection is
// accepted here and only reported by Build.
HazardLayerModelBuilder::HazardLayerModelBuilder(std::shared_ptr<const HazardDataConnection> conn, std::string rootPath,
                                                 std::shared_ptr<BadPolygonRowLog> badRows)
    : conn_(std::move(conn)),
      rootPath_(std::move(rootPath)),
      badRows_(badRows != nullptr ? std::move(badRows) : std::make_shared<BadPolygonRowLog>()) {}

std::shared_ptr<HazardLayerModel> HazardLayerModelBuilder::Build(const Request& request) const {
    // Thrown here rather than in the constructor, so that a missing database reaches the caller in
    // the same way as any other failed build.
    if (conn_ == nullptr) {
        throw platform::NullReferenceException();
    }
    // The parent comes first because the kind, when it has to be read from the database, is stored
    // with the parent.
    const int parentId = ParentLayer(*conn_, request.layerId.value());
    const HazardLayerType kind = Kind(parentId, request.layerType);
    switch (kind) {
        case HazardLayerType::Icon:
            return BuildIconModel(request, parentId, kind);
        case HazardLayerType::Area:
        case HazardLayerType::FloodDepthArea:
            return BuildAreaModel(request, parentId, kind);
        // Reached by a type number from the database that has no case above, since Kind casts it
        // without a check.
        default:
            return nullptr;
    }
}

// Widens small areas and leaves large ones: an area of 0.01 by 0.03 degrees is queried as
// 0.0221108 by 0.03 around the same centre. Each side is treated on its own.
Rect HazardLayerModelBuilder::IconQueryBox(Rect area) {
    return CenteredBox(area, Vector2(std::max(kIconBoxMinSide, area.width), std::max(kIconBoxMinSide, area.height)));
}

Rect HazardLayerModelBuilder::AreaQueryBox(Rect area, float mapZoom, int overlayZoom) {
    // The overlay covers the map zoom (rounded half to even): only the polygons at the centre are needed.
    if (static_cast<float>(overlayZoom) >= std::nearbyint(mapZoom)) {
        return CenteredBox(area, Vector2(kOverlayBoxSide, kOverlayBoxSide));
    }
    return CenteredBox(area, Vector2(std::min(kAreaBoxMaxSide, area.width), std::min(kAreaBoxMaxSide, area.height)));
}

std::shared_ptr<PointInfoModel> HazardLayerModelBuilder::ToPointInfoModel(const HazardDataConnection::Point& row) {
    return std::make_shared<PointInfoModel>(HazardLayerItemId(row.rowid), Vector2(row.lon, row.lat), row.title,
                                            ConvertLanguageInfos(row.infos), HazardCategoryId(row.ctgry));
}

LanguageTexts HazardLayerModelBuilder::ConvertLanguageInfos(const std::string& json) {
    // The last argument turns exceptions off: invalid text gives a discarded value, which is not
    // an object and so falls into the empty result below.
    const auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    if (!parsed.is_object()) {
        return {};
    }
    LanguageTexts texts;
    for (const auto& [language, text] : parsed.items()) {
        if (!text.is_string()) {
            // One value that is not a text discards the whole map, the languages already collected
            // included: {"ja": "a", "en": 1} gives no texts.
            return {};
        }
        texts.insert_or_assign(language, text.get<std::string>());
    }
    return texts;
}

// Empty pieces are kept, so positions in the list match positions in the text: "a/b/" gives three
// entries, the last one empty. The list has at least one entry, even for an empty text.
std::vector<std::string> HazardLayerModelBuilder::GetPolygonLayerAttributeColors(const std::string& clr) {
    std::vector<std::string> colours;
    std::size_t start = 0;
    for (std::size_t slash = clr.find('/'); slash != std::string::npos; slash = clr.find('/', start)) {
        colours.push_back(clr.substr(start, slash - start));
        start = slash + 1;
    }
    colours.push_back(clr.substr(start));
    return colours;
}

int HazardLayerModelBuilder::ParentLayer(const HazardDataConnection& conn, int layerId) {
    try {
        // A throw is the usual answer for a layer that is no sub-layer. Any other failure of this
        // query reads the same way, so callers tell a sub-layer by a result that differs from
        // layerId.
        return conn.GetLayerSubLayer(layerId);
    } catch (const std::exception&) {
        return layerId;  // an ordinary layer
    }
}

// A kind named by the request wins without asking the database; only None looks up the stored
// type.
HazardLayerType HazardLayerModelBuilder::Kind(int parentId, HazardLayerType requested) const {
    if (requested != HazardLayerType::None) {
        return requested;
    }
    return static_cast<HazardLayerType>(conn_->GetHazardType(parentId));
}

std::shared_ptr<HazardLayerModel> HazardLayerModelBuilder::BuildIconModel(const Request& request, int parentId,
                                                                          HazardLayerType kind) const {
    const Rect box = IconQueryBox(request.areaSize);
    const auto start = Clock::now();
    // Both ids go into the query: the parent's for the rows, the layer's own for what belongs to
    // the sub-layer.
    const auto rows =
        conn_->GetPoints(parentId, request.layerId.value(), box.xMin(), box.xMax(), box.yMin(), box.yMax());
    const auto queried = Clock::now();
    HazardIconModel::Points points;
    for (const auto& row : rows) {
        AddUnique(points, row.rowid, ToPointInfoModel(row));
    }
    const auto converted = Clock::now();
    platform::EngineLog::Info("pnt 総時間:\t" + Seconds(converted - start) + "\nSQLITE:\t" + Seconds(queried - start) +
                              "\nDataConv:\t" + Seconds(converted - queried));

    // Read after the timing line, so the logged times cover the points alone. Two attributes of
    // the same category make the build fail.
    HazardIconModel::Attributes attributes;
    for (const auto& attr : conn_->GetPointLayerAttributes(parentId)) {
        AddUnique(
            attributes, attr.ctgry,
            std::make_shared<PointAttributeModel>(RootJoined(attr.icon, request.layerId),
                                                  RootJoined(attr.sel_icon, request.layerId), attr.custom_data));
    }
    // A sub-layer keeps its own id while its points and pictures are the parent's.
    return std::make_shared<HazardIconModel>(request.layerId, kind, std::move(points), std::move(attributes));
}

std::shared_ptr<HazardLayerModel> HazardLayerModelBuilder::BuildAreaModel(const Request& request, int parentId,
                                                                          HazardLayerType kind) const {
    const int layerId = request.layerId.value();
    // The tile attributes have to be read before the polygons, because their zoom decides the size
    // of the query box. Tile, colours, legend and depths are looked up by the layer's own id; only
    // the polygons come through the parent.
    const auto tile = conn_->GetTileLayerAttribute(layerId);
    auto tileLyr = std::make_shared<HazardTileLayerModel>(
        tile.tileUrl.empty() ? "" : RootJoined(tile.tileUrl, request.layerId), tile.alpha, tile.zoom);
    const Rect box = AreaQueryBox(request.areaSize, request.mapZoom, tile.zoom);
    auto polys = GetHazardPolygonModels(request, parentId, box);

    const auto attr = conn_->GetPolygonLayerAttribute(layerId);
    auto colours = GetPolygonLayerAttributeColors(attr.clr);
    auto legend = RootJoined(attr.legend, request.layerId);
    std::shared_ptr<HazardAreaModel> model;
    if (kind == HazardLayerType::Area) {
        model = std::make_shared<HazardAreaModel>(request.layerId, kind, std::move(polys), std::move(colours),
                                                  std::move(legend), std::move(tileLyr));
    } else {
        // Only the flood depth kind reads this table. Texts that cannot be parsed leave a depth
        // without names, but a repeated category fails the build.
        HazardFloodDepthAreaModel::FloodDepthModels depths;
        for (const auto& info : conn_->GetFdInfo(layerId)) {
            AddUnique(depths, info.ctgry,
                      std::make_shared<FloodDepthModel>(info.depth, ConvertLanguageInfos(info.infos)));
        }
        model = std::make_shared<HazardFloodDepthAreaModel>(request.layerId, kind, std::move(polys),
                                                            std::move(colours), std::move(legend), std::move(tileLyr),
                                                            std::move(depths));
    }
    // The box really queried, which can be much smaller than the visible area, so the polygons of
    // the model must not be taken to cover all of areaSize.
    model->queryBox = box;
    return model;
}

std::vector<std::shared_ptr<HazardPolygonModel>> HazardLayerModelBuilder::GetHazardPolygonModels(const Request& request,
                                                                                                 int parentId,
                                                                                                 Rect box) const {
    const int layerId = request.layerId.value();
    // Sorted by id, the first of equal ids first: a look-up per row without a node per polygon.
    std::vector<std::pair<int, const std::shared_ptr<HazardPolygonModel>*>> reusable;
    reusable.reserve(request.reusablePolys.size());
    for (const auto& poly : request.reusablePolys) {
        if (poly != nullptr) {
            // Points into the request's own list, which is const here and outlives this call, so
            // no reference count is touched until a polygon is really taken over.
            reusable.emplace_back(poly->id.value(), &poly);
        }
    }
    std::stable_sort(reusable.begin(), reusable.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // lower_bound gives the first entry not below the row id, which need not be equal: with ids 3,
    // 7 and 9, row 8 lands on 9 and counts as not found.
    const auto findReusable = [&](int rowid) -> const std::shared_ptr<HazardPolygonModel>* {
        const auto found = std::lower_bound(reusable.begin(), reusable.end(), rowid,
                                            [](const auto& entry, int id) { return entry.first < id; });
        return found != reusable.end() && found->first == rowid ? found->second : nullptr;
    };
    const auto start = Clock::now();
    // Rows are decoded as they are read, straight from SQLite's buffer: the conversion time is the time spent
    // decoding, the query time the rest. A reused row costs too little to be worth two clock readings.
    Clock::duration converting{};
    std::vector<std::shared_ptr<HazardPolygonModel>> polys;
    int reused = 0;
    // Looked up once a row: the visit of a row follows the question about it.
    const std::shared_ptr<HazardPolygonModel>* previous = nullptr;
    // Has a side effect the visitor below depends on: previous must still belong to the same row
    // when that row is visited.
    const auto isNew = [&](int rowid) {
        previous = findReusable(rowid);
        return previous == nullptr;
    };
    int rows = 0;
    conn_->VisitPolygons(parentId, layerId, box.xMin(), box.xMax(), box.yMin(), box.yMax(), isNew,
                         [&](const HazardDataConnection::PolyView& row) {
                             // Counts reused and broken rows too, and asks before decoding, so an
                             // abandoned build does no further work on this row.
                             ThrowIfAbandoned(request, ++rows);
                             if (previous != nullptr) {
                                 // Shares the object with the previous model. It keeps the
                                 // category it was decoded with, so the reusable polygons must
                                 // come from the same layer.
                                 polys.push_back(*previous);
                                 ++reused;
                                 return;
                             }
                             const auto decodeStart = Clock::now();
                             // A sub-layer groups its parent's polygons by categories of its own,
                             // so it takes sub_ctgry; an ordinary layer is its own parent and
                             // takes ctgry.
                             if (auto poly = DecodePolygon(row, request.layerId,
                                                           parentId == layerId ? row.ctgry : row.sub_ctgry)) {
                                 polys.push_back(std::move(poly));
                             }
                             converting += Clock::now() - decodeStart;
                         });
    // Not a real moment: the end is moved back by the decoding time so that the two parts add up
    // to the total. With 1.0 s in all and 0.3 s of decoding, the log shows 0.7 for SQLite and 0.3
    // for conversion.
    const auto queried = Clock::now() - converting;
    const auto converted = Clock::now();
    platform::EngineLog::Info("poly 総時間:\t" + Seconds(converted - start) + "\nSQLITE:\t" + Seconds(queried - start) +
                              "\nDataConv:\t" + Seconds(converted - queried) + "\n使いまわし:\t" +
                              std::to_string(reused) + "/" + std::to_string(polys.size()));
    platform::EngineLog::Info("HazardLayerRepo:GetHazardPolygonModels");
    return polys;
}

std::shared_ptr<HazardPolygonModel> HazardLayerModelBuilder::DecodePolygon(const HazardDataConnection::PolyView& row,
                                                                           HazardLayerId layerId,
                                                                           int categoryId) const {
    try {
        // The vertices come first because decoding the indices needs their number. Only a
        // FormatException costs just this row; any other exception ends the build.
        auto vertices = HazardPolygonBlobDecoder::DecodeVertices(row.vtx);
        auto indices = HazardPolygonBlobDecoder::DecodeIndices(row.tri_idx, vertices.size());
        return std::make_shared<HazardPolygonModel>(HazardLayerItemId(row.rowid), std::move(vertices),
                                                    std::move(indices), HazardCategoryId(categoryId));
    } catch (const platform::FormatException& error) {
        // One bad row out of thousands must not take the whole layer off the map.
        if (badRows_->FirstReport(rootPath_, row.rowid)) {
            platform::EngineLog::Error("HazardLayerRepo:layer " + layerId.ToString() + ": polygon " +
                                       std::to_string(row.rowid) + " skipped: " + error.what());
        }
        return nullptr;
    }
}

std::string HazardLayerModelBuilder::RootJoined(const std::string& storedPath, HazardLayerId layerId) const {
    // Lexical is enough: packages are unpacked without links, and "{lang}" becomes a name without separators.
    const std::filesystem::path normal = std::filesystem::path(storedPath).lexically_normal();
    if (platform::IsAbsolutePath(storedPath) || (!normal.empty() && *normal.begin() == "..")) {
        platform::EngineLog::Error("HazardLayerRepo:layer " + layerId.ToString() +
                                   ": a path outside the database folder is refused: " + storedPath);
        return "";
    }
    // The path is joined as stored, not in its normalised form, which serves the test only.
    return platform::JoinPath(rootPath_, storedPath);
}

}  // namespace QUVO_Base
