#pragma once

#include <memory>
#include <optional>

#include "ar_view/DevicesServiceRepository.h"
#include "base_map/MapWindow.h"
#include "hazard_data/HazardLayerRepository.h"
#include "hazard_map_screen/AppServiceRepository.h"
#include "hazard_map_screen/HazardMapScenePresenter.h"
#include "layer_presentation/AboutHazardDataPanel.h"
#include "layer_presentation/HazardDataVeil.h"
#include "layer_presentation/HazardReadoutPanel.h"
#include "layer_presentation/LoadedHazardArea.h"
#include "localisation/ILocalizeObserver.h"
#include "platform/core/CompositeDisposable.h"
#include "platform/core/Container.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "shell/WindowSplitType.h"

namespace QUVO_Base {

// Tells no data from no risk on the hazard map screen: after every change of the shown layers it veils what is not
// loaded (all of the map while a drag or zoom hides the layers), hints to zoom in while the view is larger than the
// query box, and reads out what each area layer says about the map's centre, or the user's place while positioning
// is on, on the map and in the camera view. The map's readout and hint follow the map's part of the window area
// through the splits. While layers are shown, the button under the legend opens what the databases tell about them,
// which closes when the screen ends. The readouts follow the language at once.
class WhatIsHereBinding : public platform::Component, public PelmoLib::Localize::ILocalizeObserver {
  public:
    // Set in the scene.
    // Its hazard layer presenter exists once the screen is initialised, before the overlay first shows.
    platform::Ref<HazardMapScenePresenter> hazardMapPresenter;
    platform::Ref<MapWindow> mapWindow;
    platform::Ref<HazardDataVeil> veil;
    platform::Ref<HazardReadoutPanel> readoutPanel;
    platform::Ref<HazardReadoutPanel> arReadoutPanel;
    // Holds the map's readout and zoom hint; anchored over the map's part of the window area.
    platform::Ref<platform::RectTransform> mapPart;
    platform::Ref<platform::SceneObject> zoomHint;
    platform::Ref<AboutHazardDataPanel> aboutPanel;
    platform::Ref<platform::Button> btnAbout;

    void Inject(platform::Container& container);
    void UpdateObserver() override;

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // What the readouts last read, so that a language change words the same answers again.
    struct Reading {
        std::vector<std::shared_ptr<HazardAreaModel>> models;
        std::vector<HazardLayerMeta> metas;
        LoadedHazardArea loaded;
        platform::Vector2 point;
    };

    HazardLayerPresenter& layers() const { return *hazardMapPresenter->hzLyrPresenter(); }
    void Refresh();
    void ShowReadouts();
    void VeilAll();
    void PlaceOnMap(WindowSplitType split);
    // The user's last fix while positioning is on and running, otherwise the centre of the view.
    platform::Vector2 ReadoutPoint(platform::Rect view) const;
    void OpenAbout();

    std::shared_ptr<HazardLayerRepository> hzLyrRepo;
    std::shared_ptr<AppServiceRepository> appSvsRepo;
    std::shared_ptr<DevicesServiceRepository> deviceSvsRepo;
    platform::CompositeDisposable subscriptions_;
    std::optional<WindowSplitType> placedFor_;
    std::optional<Reading> reading_;
};

}  // namespace QUVO_Base
