#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hazard_data/BadPolygonRowLog.h"
#include "hazard_data/HazardDataConnection.h"
#include "hazard_data/HazardLayerId.h"
#include "hazard_data/HazardLayerModel.h"
#include "hazard_data/HazardLayerType.h"
#include "hazard_data/HazardPolygonModel.h"
#include "hazard_data/LanguageTexts.h"
#include "hazard_data/PointInfoModel.h"
#include "platform/core/math/Rect.h"

namespace QUVO_Base {

// Builds one layer model for a visible area from one database, on the calling thread. It holds its connection, so
// the database stays open until the build ends even when the repository lets it go meanwhile. Stored paths come out
// joined to the database's root with the language placeholder still in them; a path that would leave the root is
// refused and comes out empty. A polygon row that cannot be decoded is left out of the model.
class HazardLayerModelBuilder {
  public:
    struct Request {
        HazardLayerId layerId;
        platform::Rect areaSize;  // degrees: x west, y south
        float mapZoom = 0;
        HazardLayerType layerType = HazardLayerType::None;
        // Polygons of the layer's previous model, taken over as the same objects when the query returns them.
        std::vector<std::shared_ptr<HazardPolygonModel>> reusablePolys;
        // Asked now and then while the polygons are decoded: true once nobody waits for the model, which then
        // stops being built (OperationCanceledException) rather than holding a second layer's worth of memory.
        std::function<bool()> abandoned = nullptr;
    };

    // Rows decoded between two questions to the request's abandoned.
    static constexpr int kRowsPerAbandonCheck = 256;

    static constexpr float kIconBoxMinSide = 0.0221108f;
    static constexpr float kAreaBoxMaxSide = 0.0552777f;
    static constexpr float kOverlayBoxSide = 0.001f;

    // badRows: where the rows already reported as unreadable are remembered; none gives the builder a log of its own.
    HazardLayerModelBuilder(std::shared_ptr<const HazardDataConnection> conn, std::string rootPath,
                            std::shared_ptr<BadPolygonRowLog> badRows = nullptr);

    // Null for a kind that has no model; throws on any failure (a null connection included).
    std::shared_ptr<HazardLayerModel> Build(const Request& request) const;

    static platform::Rect IconQueryBox(platform::Rect area);
    static platform::Rect AreaQueryBox(platform::Rect area, float mapZoom, int overlayZoom);
    static std::shared_ptr<PointInfoModel> ToPointInfoModel(const HazardDataConnection::Point& row);
    // A JSON object of texts; anything else (absent, empty, invalid, not an object of texts) is an empty map.
    static LanguageTexts ConvertLanguageInfos(const std::string& json);
    // The clr text split at every '/'.
    static std::vector<std::string> GetPolygonLayerAttributeColors(const std::string& clr);
    // The parent of a sub-layer, else the layer itself.
    static int ParentLayer(const HazardDataConnection& conn, int layerId);

  private:
    HazardLayerType Kind(int parentId, HazardLayerType requested) const;
    std::shared_ptr<HazardLayerModel> BuildIconModel(const Request& request, int parentId, HazardLayerType kind) const;
    std::shared_ptr<HazardLayerModel> BuildAreaModel(const Request& request, int parentId, HazardLayerType kind) const;
    std::vector<std::shared_ptr<HazardPolygonModel>> GetHazardPolygonModels(const Request& request, int parentId,
                                                                            platform::Rect box) const;
    // The polygon of the row, or none (reported once) when its blobs are broken.
    std::shared_ptr<HazardPolygonModel> DecodePolygon(const HazardDataConnection::PolyView& row, HazardLayerId layerId,
                                                      int categoryId) const;
    // The stored path joined to the root; "" with an error line when it is absolute or climbs out of the root.
    std::string RootJoined(const std::string& storedPath, HazardLayerId layerId) const;

    std::shared_ptr<const HazardDataConnection> conn_;
    std::string rootPath_;
    std::shared_ptr<BadPolygonRowLog> badRows_;
};

}  // namespace QUVO_Base
