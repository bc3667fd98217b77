#pragma once

#include <tsl/ordered_map.h>

#include <string>
#include <vector>

#include "hazard_data/HazardLayerId.h"
#include "platform/core/Event.h"
#include "platform/core/math/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "shell/ViewBase.h"

namespace QUVO_Base {

// The screen that lists the flood layers of the layer server, one button per layer named "btn_DL_<layer id>".
// Installed layers are painted red; while a download runs the list takes no clicks and the progress panel shows.
class SelectFloodLayerView : public PelmoLib::Views::ViewBase {
  public:
    static constexpr platform::Color kInstalledColor{1, 0, 0, 1};

    platform::Ref<platform::Text> txtDLProgress;
    platform::Ref<platform::SceneObject> progressPanel;
    platform::Ref<platform::ScrollRect> scrollSelectLayer;
    const std::string btnHeader = "btn_DL_";

    // The user chose a layer.
    platform::Event<HazardLayerId> OnExternalDbDownloadStart;
    // The screen is being hidden.
    platform::Event<> OnExternalDbDownloadCancel;
    // A layer is ready to be shown.
    platform::Event<HazardLayerId> OnChangHazardLayer;

    void SetIsDownloading(bool downloading);
    // Percent; the label shows it truncated toward zero, followed by " %".
    void SetDbDLProgress(float percent);
    void SetDownloadedLayers(const std::vector<HazardLayerId>& layerIds);
    void SelectLayerId(HazardLayerId layerId) { OnChangHazardLayer.Raise(layerId); }
    void OnCloseBtnClicked() { SetVisibility(false); }

    // The buttons of each layer id, in the order the list holds them.
    const tsl::ordered_map<int, std::vector<platform::Ref<platform::Button>>>& hazardLayerBtns() const {
        return hazardLayerBtns_;
    }

  protected:
    void Awake() override;
    void Appeared() override;
    void DisAppeared() override;

  private:
    void CollectLayerButtons();
    // The layer id a button's name gives, -1 for a name that is not the prefix followed by a decimal id.
    int LayerIdOf(const std::string& buttonName) const;

    tsl::ordered_map<int, std::vector<platform::Ref<platform::Button>>> hazardLayerBtns_;
};

}  // namespace QUVO_Base
