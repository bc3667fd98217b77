#pragma once

#include "localisation/ILocalizeObserver.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ar_view/ARWindow.h"
#include "base_map/MapWindow.h"
#include "hazard_data/HazardLayerId.h"
#include "layer_presentation/HazardAreaContainer.h"
#include "layer_presentation/HazardIconContainer.h"
#include "layer_presentation/HazardLayerContainerPresenter.h"
#include "layer_presentation/HazardLayerPresenter.h"
#include "layer_presentation/HazardLegendController.h"
#include "layer_presentation/IconNamePanel.h"
#include "platform/core/CompositeDisposable.h"
#include "platform/core/Container.h"
#include "platform/engine/Ref.h"
#include "shell/PresenterBase.h"
#include "shell/SceneStatusRepository.h"

namespace QUVO_Base {

// Shows the hazard layers named on the command line on the hazard map screen's map and in its camera view until the
// screen's menus exist: the layers are chosen once the screen starts, rebuilt for the shown area when a drag or zoom
// of the map ends and hidden while the map is operated; the legend of the main area layer and the selected
// facility's name, distance and direction follow them. A flood-depth main layer puts the camera view into its
// flood-depth mode, which shows the depth class under the map's centre. A new location that the map did not report
// itself rebuilds the layers too. Everything shown is removed when the screen ends.
class MapLayerBinding : public PelmoLib::Presenters::PresenterBase, public PelmoLib::Localize::ILocalizeObserver {
  public:
    // Set in the scene.
    platform::Ref<MapWindow> mapWindow;
    // The camera view, if the screen has one.
    platform::Ref<ARWindow> arWindow;
    platform::Ref<HazardAreaContainer> areaContainer;
    platform::Ref<HazardIconContainer> iconContainer;
    platform::Ref<HazardLegendController> legendCtrl;
    platform::Ref<IconNamePanel> iconNamePanel;
    // The layers to show; none shows nothing.
    std::vector<HazardLayerId> layerIds;

    // Creates the layer presenter on this object with its dependencies.
    void Inject(platform::Container& container);

    // The screen started with this status: the layers are chosen in the next frame, when the map has its size.
    void StartScene(SceneStatusRepository& status);
    // Makes the layer the only one shown, from the next frame while the screen is started.
    void ShowOnly(HazardLayerId layerId);
    void EndScene();

    HazardLayerPresenter& hzLyrPresenter() const { return *hzLyrPresenter_; }

    // While the screen is started, the layers are built again in the new language (their legend, names and pages).
    void UpdateObserver() override;

  protected:
    void Awake() override;
    // Registers the map view's containers with the layer presenter, then the camera view's.
    void Initializing() override;
    void Update() override;
    // The views keep their observers by reference: these go before the presenter that owns them.
    void OnDestroy() override;

  private:
    void DispatchEvents();
    void OnMapOperationChanged(bool isOpe);
    void OnHazardLayerUpdated();
    void OnHazardLayerTypeChanged(HazardLayerType type);
    void OnLayerCategoryChanged(HazardCategoryId categoryId);
    void UpdateLayerArea();
    void UpdateSelectedIconInfo();
    // An empty name hides the panel.
    void SetIconNamePanelInfo(const std::string& name, int distance, float direction, bool canSelectable);

    platform::Ref<HazardLayerPresenter> hzLyrPresenter_;
    std::shared_ptr<HazardLayerContainerPresenter> mapContainerPresenter_;
    std::shared_ptr<HazardLayerContainerPresenter> arContainerPresenter_;
    SceneStatusRepository* status_ = nullptr;
    // The shared location last seen, none before the screen starts.
    std::optional<platform::Vector2> layersLocation_;
    bool isChangeLayersPending_ = false;
    platform::CompositeDisposable subscriptions_;
};

}  // namespace QUVO_Base
