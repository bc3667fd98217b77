#pragma once

#include <tsl/ordered_map.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hazard_data/FloodDepthModel.h"
#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardCategoryId.h"
#include "hazard_data/HazardIconModel.h"
#include "hazard_data/HazardLayerId.h"
#include "hazard_data/HazardLayerRepository.h"
#include "hazard_data/HazardLayerType.h"
#include "hazard_data/PointInfoModel.h"
#include "layer_presentation/HazardLayerContainerPresenter.h"
#include "layer_presentation/ICoordinateConversionSubject.h"
#include "platform/core/Container.h"
#include "platform/core/Disposable.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "shell/PresenterBase.h"

namespace QUVO_Base {

// Decides which hazard layers are shown, rebuilds their models for the area the user looks at, hands them to every
// view's containers, keeps the selected facility and finds the area category under the view centre. The
// asynchronous operations are started and forgotten by the caller; overlapping ones are resolved by the
// repository, which abandons an older build of the same layer.
class HazardLayerPresenter : public PelmoLib::Presenters::PresenterBase {
  public:
    enum class AddLayerType { All = 0, Area = 1, Icon = 2 };

    class SelectIconInfo {
      public:
        SelectIconInfo(HazardLayerId layerId, std::shared_ptr<PointInfoModel> mdl,
                       std::optional<std::string> customData)
            : mdl(std::move(mdl)), customData(std::move(customData)), layerId(layerId) {}

        std::shared_ptr<PointInfoModel> mdl;
        std::optional<std::string> customData;
        HazardLayerId layerId;
    };

    std::shared_ptr<HazardLayerRepository> hzLyrRepo;

    platform::Event<HazardCategoryId> OnAreaCategoryChanged;
    platform::Event<HazardCategoryId> OnAreaSubCategoryChanged;
    platform::Event<std::shared_ptr<SelectIconInfo>> OnIconSelected;
    platform::Event<> OnHazardLayerUpdated;
    // The kind of the main (first) area layer, None when there is none.
    platform::Event<HazardLayerType> OnHazardLayerTypeChanged;

    void Inject(platform::Container& container) { hzLyrRepo = container.Resolve<HazardLayerRepository>(); }

    // Drops the subscriptions to the views' containers.
    void Dispose() override { subscriptions.clear(); }

    void AddHazardLayerContainer(std::shared_ptr<HazardLayerContainerPresenter> contianerPresenter,
                                 ICoordinateConversionSubject& coordConvSubject);

    platform::Task<> ChangeLayers(std::optional<std::vector<HazardLayerId>> layerIds, platform::Rect areaSize,
                                  float mapZoom, std::optional<HazardLayerId> detectionAreaSubLayerId);
    platform::Task<> ChangeAreaLayers(std::optional<std::vector<HazardLayerId>> layerIds, platform::Rect areaSize,
                                      float mapZoom, std::optional<HazardLayerId> detectionAreaSubLayerId);
    platform::Task<> ChangeIconLayers(std::optional<std::vector<HazardLayerId>> layerIds, platform::Rect areaSize,
                                      float mapZoom);
    platform::Task<> AddLayer(HazardLayerId layerId, platform::Rect areaSize, float mapZoom,
                              std::optional<HazardLayerId> detectionAreaSubLayerId);
    void RemoveLayer(HazardLayerId layerId);
    void RemoveAllLayer();
    // Rebuilds every shown layer for the area, one after another.
    platform::Task<> UpdateArea(platform::Rect areaSize, float mapZoom);

    void SetHazardLayerVisibility(bool value);
    std::string legendFileName() const;
    std::shared_ptr<FloodDepthModel> currentFloodDepthModel() const;
    const std::shared_ptr<SelectIconInfo>& selectedIcon() const { return selectedIcon_; }
    void SetSelectedIcon(std::shared_ptr<SelectIconInfo> value) { selectedIcon_ = std::move(value); }
    HazardCategoryId areaCategoryId() const { return areaCategoryId_; }
    void SetAreaCategoryId(HazardCategoryId value) { areaCategoryId_ = value; }
    HazardCategoryId areaSubCategoryId() const { return areaSubCategoryId_; }
    void SetAreaSubCategoryId(HazardCategoryId value) { areaSubCategoryId_ = value; }

    const std::vector<std::shared_ptr<HazardAreaModel>>& areaMdls() const { return areaMdls_; }
    const std::vector<std::shared_ptr<HazardIconModel>>& iconMdls() const { return iconMdls_; }

    // The nearest selectable point of the model to currPos, if nearer than latestDistance (metres).
    static bool GetLatestIcon(const HazardIconModel* iconMdl, platform::Vector2 currPos,
                              std::shared_ptr<PointInfoModel>& pntMdl, float& distance, float latestDistance);
    // The user chose a facility, by a tap on its icon in a view or otherwise.
    void LayerIconSelected(HazardLayerId layerId, HazardLayerItemId iconId);

  protected:
    void Initializing() override;

  private:
    platform::Task<bool> AddLayerModel(HazardLayerId layerId, platform::Rect areaSize, float mapZoom,
                                       AddLayerType addLayerType, std::optional<HazardLayerId> detectionAreaSubLayerId);
    // Re-reads the list's length after every await; an entry the list no longer holds at its place is not stored.
    template <class T>
    platform::Task<> RebuildModels(std::vector<std::shared_ptr<T>>& mdls, platform::Rect areaSize, float mapZoom);
    platform::Task<> AddAll(const std::vector<HazardLayerId>& layerIds, platform::Rect areaSize, float mapZoom,
                            AddLayerType addLayerType, std::optional<HazardLayerId> detectionAreaSubLayerId);
    void FinishIconSelection(platform::Rect areaSize);
    void RemoveAreaLayerModel(const std::shared_ptr<HazardAreaModel>& mdl);
    void RemoveIconLayerModel(const std::shared_ptr<HazardIconModel>& mdl);
    void ForgetLayer(HazardLayerId layerId);
    // Takes every layer of the kinds off the views and out of layerIdTypes.
    void ForgetLayersOfKind(const std::function<bool(HazardLayerType)>& ofKind);
    void RemoveAreaLayerModels();
    void RemoveIconLayerModels();
    void RemoveAllLayerModels();
    void AreaCategoryIdDetection(platform::Vector2 location);
    void SetLatestIconSelect(platform::Vector2 currPos);
    void CreateSelectIconInfo(HazardLayerId layerId, const std::shared_ptr<PointInfoModel>& pntMdl);
    void UpdateSelectIcon(HazardLayerContainerPresenter* container);
    void UpdateAllSelectIcons();
    bool SelectedIconIsOf(HazardLayerId layerId) const;
    HazardLayerType MainAreaLayerType() const;

    std::vector<std::shared_ptr<HazardLayerContainerPresenter>> hzLyrContainerPresenters;
    std::shared_ptr<SelectIconInfo> selectedIcon_;
    HazardCategoryId areaCategoryId_ = HazardCategoryId::InvalidId();
    HazardCategoryId areaSubCategoryId_ = HazardCategoryId::InvalidId();
    // Never a null entry: a rebuild that fails keeps the layer's last model.
    std::vector<std::shared_ptr<HazardAreaModel>> areaMdls_;
    std::vector<std::shared_ptr<HazardIconModel>> iconMdls_;
    tsl::ordered_map<int, HazardLayerType> layerIdTypes;
    HazardLayerId detectionAreaSubLayerId = HazardLayerId::InvalidId();
    std::vector<platform::Disposable> subscriptions;
};

}  // namespace QUVO_Base
