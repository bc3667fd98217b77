#include "layer_presentation/HazardPointReadout.h"

#include "hazard_data/HazardFloodDepthAreaModel.h"
#include "localisation/LocalizeResourceRepository.h"

namespace QUVO_Base {

LoadedHazardArea HazardPointReadout::LoadedAreaOf(const std::vector<std::shared_ptr<HazardAreaModel>>& areaMdls,
                                                  const std::vector<HazardLayerMeta>& metas, float mapZoom) {
    std::vector<LoadedHazardArea::Layer> layers;
    for (std::size_t i = 0; i < areaMdls.size(); ++i) {
        const auto& model = areaMdls[i];
        if (model == nullptr || i >= metas.size()) {
            layers.push_back({});
            continue;
        }
        // As the area container decides: an overlay that covers the zoom is drawn in place of the polygons.
        const bool drawnAsTiles = model->useTileLayer() && model->tileLyr->isVisibleZoomRange(mapZoom);
        layers.push_back({model->queryBox, metas[i].coverage, drawnAsTiles});
    }
    return LoadedHazardArea(std::move(layers));
}

std::vector<HazardPointReadout::Line> HazardPointReadout::Read(
    const std::vector<std::shared_ptr<HazardAreaModel>>& areaMdls, const std::vector<HazardLayerMeta>& metas,
    platform::Vector2 point) {
    const LoadedHazardArea loaded = LoadedAreaOf(areaMdls, metas, 0.0f);
    std::vector<Line> lines;
    for (std::size_t i = 0; i < areaMdls.size(); ++i) {
        const auto& model = areaMdls[i];
        if (model == nullptr) {
            continue;
        }
        Line line;
        line.layerId = model->layerId;
        line.layerType = model->layerType;
        std::shared_ptr<HazardPolygonModel> polygon;
        if (!loaded.IsLoaded(i, point)) {
            line.answer = Answer::NoData;
        } else if (model->PolygonInPoint(point, polygon)) {
            line.answer = Answer::Category;
            line.categoryId = polygon->categoryId;
            line.categoryText = CategoryText(*model, metas[i], polygon->categoryId);
        } else {
            line.answer = Answer::NoHazardArea;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string HazardPointReadout::CategoryText(const HazardAreaModel& model, const HazardLayerMeta& meta,
                                             HazardCategoryId categoryId) {
    if (const auto* flood = dynamic_cast<const HazardFloodDepthAreaModel*>(&model)) {
        if (const auto depth = flood->floodDepthModel(categoryId)) {
            return depth->infos();
        }
    }
    const auto names = meta.categoryTexts.find(categoryId.value());
    if (names == meta.categoryTexts.end()) {
        return "";
    }
    return PelmoLib::Localize::LocalizeResourceRepository::Instance().GetStringByDictionary(names->second);
}

}  // namespace QUVO_Base
