#pragma once

#include <tsl/ordered_map.h>

#include <memory>
#include <string>
#include <vector>

#include "hazard_data/HazardIconModel.h"
#include "layer_presentation/HazardLayerContainer.h"
#include "layer_presentation/LineSegmentToSelectedIcon.h"
#include "pelmolib/SizeFixedIcon.h"
#include "pelmolib/WorldSpaceCanvasToWorldPosition.h"
#include "platform/core/CancellationToken.h"
#include "platform/core/EventToken.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/services/IWebRequestService.h"

namespace QUVO_Base {

// Draws the facilities of icon layers as size-fixed icons over their positions ("iconGrp/icon_<category>_<item>"),
// thins them out at low zoom, draws nearer ones on top, highlights the selected one and reports taps.
class HazardIconContainer : public HazardLayerContainer<HazardIconModel> {
  public:
    class CategoryInfo {
      public:
        // Either is none when its picture could not be loaded.
        std::shared_ptr<platform::Texture2D> texNormal;
        std::shared_ptr<platform::Texture2D> texSelect;
    };
    class IconInfo {
      public:
        platform::Ref<PelmoLib::Views::SizeFixedIcon> sizeFixedIcon;
        std::shared_ptr<PointInfoModel> pntMdl;
        platform::Ref<PelmoLib::Views::WorldSpaceCanvasToWorldPosition> wscwPos;
        platform::Ref<platform::SceneObject> go;
        // The tap subscription; invalid for a point that cannot be selected.
        platform::EventToken iconSeleted;
    };
    using CategoryInfos = tsl::ordered_map<int, CategoryInfo>;
    using IconInfos = tsl::ordered_map<int, IconInfo>;

    // Set in the scene.
    platform::Ref<LineSegmentToSelectedIcon> lineSegmentToSelectedIcon;
    platform::ObjectTemplate sizeFixedIconTemplate;
    platform::Ref<platform::Canvas> sizeFixedCanvas;
    platform::Ref<platform::Camera> targetCamera;
    platform::Ref<platform::Transform> iconDrawPositionTr;
    std::shared_ptr<platform::IWebRequestService> webRequests;
    float iconScale = 1.0f;
    int thinningZoom = 14;

    bool isIconSelected() const { return selectedIconLayerId.isValidId() && selectdIconId.isValidId(); }

    void SetControlVisibility(bool value) override;
    void UpdateCoordinates(const ICoordinateConverter& converter, const LayerIds& refreshLayerIds) override;
    void SelectItem(HazardLayerId layerId, HazardLayerItemId iconId) override;
    void ClearSelectItem() override;

    void UpdateDirectionToSelectedIcon(platform::Vector2 iconLonLat);
    void ClearDirectionToSelectedIcon();
    const IconInfo* GetIconInfo(HazardLayerId layerId, HazardLayerItemId iconId) const;
    const CategoryInfo* GetCategoryInfo(HazardLayerId layerId, HazardCategoryId categoryId) const;
    // An icon was tapped: raises OnLayerItemSeleted unless it is the highlighted one.
    void IconSeleted(platform::SceneObject& iconGo, const std::string& pickString);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void PostAddLayer(const HazardIconModel& layerMdl) override;
    void PreRemoveLayer(const HazardIconModel& layerMdl) override;
    platform::SceneObject& CreatePoolObject() override;
    void DestoryPoolObject(platform::SceneObject& go) override;

    void ClearIcons(HazardLayerId layerId);
    void ClearCategoryInfos(CategoryInfos& ctgryInfos);
    void ClearCreateIconsDisp();
    // The points in list order without those closer than radiusMs to a kept one; the selected point always stays.
    std::vector<std::shared_ptr<PointInfoModel>> IconThinning(const HazardIconModel& iconMdl,
                                                              const std::vector<std::shared_ptr<PointInfoModel>>& pnts,
                                                              float radiusMs) const;
    void SortIcons();

    platform::RoutineHandle createIsonsDisp;
    tsl::ordered_map<int, CategoryInfos> ctgryLayerInfos;
    tsl::ordered_map<int, IconInfos> iconLayerInfos;
    platform::Ref<platform::SceneObject> iconGrp;
    HazardLayerId selectedIconLayerId = HazardLayerId::InvalidId();
    HazardLayerItemId selectdIconId = HazardLayerItemId::InvalidId();

  private:
    platform::Task<> CreateIcons(const ICoordinateConverter& converter, std::vector<HazardLayerId> layerIds,
                                 platform::CancellationToken token);
    // Once per layer and category: a load that a newer delivery stopped is finished by the next build.
    platform::Task<> LoadCategoryPictures(const HazardIconModel& mdl, platform::CancellationToken token);
    platform::Task<std::shared_ptr<platform::Texture2D>> LoadPicture(const std::string& path,
                                                                     platform::CancellationToken token);
    void PlaceIcons(const ICoordinateConverter& converter, const HazardIconModel& mdl);
    IconInfo CreateIcon(HazardLayerId layerId, const CategoryInfo& cateInfo,
                        const std::shared_ptr<PointInfoModel>& pntMdl, platform::SceneObject& parentGo,
                        bool isSelected);
    void ShowPicture(HazardLayerId layerId, const IconInfo& icon, bool selected) const;
};

}  // namespace QUVO_Base
