/*
 * Answers, for one map point, what each area layer can say there. LoadedAreaOf first turns the
 * models and their metadata into a LoadedHazardArea; Read then asks that object whether a layer
 * holds data at the point before it tests the polygons. Both pair their inputs by index, so they
 * need the same models and metas in the same order.
 */
#include "layer_presentation/HazardPointReadout.h"

#include "layer_presentation/HazardCategoryText.h"

namespace QUVO_Base {

LoadedHazardArea HazardPointReadout::LoadedAreaOf(const std::vector<std::shared_ptr<HazardAreaModel>>& areaMdls,
                                                  const std::vector<HazardLayerMeta>& metas, float mapZoom) {
    std::vector<LoadedHazardArea::Layer> layers;
    for (std::size_t i = 0; i < areaMdls.size(); ++i) {
        const auto& model = areaMdls[i];
        if (model == nullptr || i >= metas.size()) {
            // The empty entry keeps later layers at their models' indices. Having no coverage it
            // counts as not loaded, so Read answers NoData and does not touch metas[i], which may
            // not exist.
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
    const LoadedHazardArea& loaded, platform::Vector2 point) {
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
        // Tested before the polygons, because a miss where nothing is loaded would otherwise read
        // as no hazard area.
        if (!loaded.IsLoaded(i, point)) {
            line.answer = Answer::NoData;
        } else if (model->PolygonInPoint(point, polygon)) {
            line.answer = Answer::Category;
            line.categoryId = polygon->categoryId;
            line.categoryText = HazardCategoryText::Of(*model, metas[i], polygon->categoryId);
        } else {
            line.answer = Answer::NoHazardArea;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace QUVO_Base
