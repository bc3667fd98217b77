#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base_map/CacheTargetTileMapModel.h"
#include "base_map/TileMapController.h"
#include "layer_presentation/HazardAreaContainer.h"
#include "layer_presentation/HazardIconContainer.h"
#include "layer_presentation/ICoordinateConversionSubject.h"
#include "platform/core/CompositeDisposable.h"
#include "platform/core/Event.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/BaseEventData.h"
#include "platform/engine/ui/Text.h"
#include "shell/TileMapType.h"
#include "shell/WindowBase.h"

namespace QUVO_Base {

// The map half of the hazard map screen: the base map with its credit line, the viewpoint marker and the zoom
// buttons, around the TileMapController, whose events it passes on.
class MapWindow : public PelmoLib::Views::WindowBase {
  public:
    platform::Ref<platform::Text> txtMapCredit;
    platform::Ref<TileMapController> tileMapCtrl;
    // The hazard layers drawn on the map: areas on its surface, facility icons over it.
    platform::Ref<HazardAreaContainer> hazardAreaContainer;
    platform::Ref<HazardIconContainer> hazardIconContainer;
    // Opens an address in the system browser; set by the application.
    std::function<void(const std::string&)> openUrl;

    platform::Event<platform::Vector2> OnLocationChanged;
    platform::Event<float> OnZoomChanged;
    platform::Event<bool> OnOperationChanged;

    TileMapType currMapType() const { return currMapType_; }
    // Errors of any step reach the caller unchanged.
    void ChangeTileMapType(TileMapType mapType);

    void OnZoomInBtnClicked();
    void OnZoomOutBtnClicked();
    // Turns the viewpoint marker about the vertical axis to the rotation's yaw.
    void UpdateGyro(platform::Quaternion localRotation);
    // The marker's yaw in degrees: the heading the map shows.
    float Distance() const;
    void OnMapCreditClicked(platform::BaseEventData& eventData);

    void SetLocation(platform::Vector2 value) { tileMapCtrl->SetLocation(value); }
    platform::Rect MapDisplayArea() { return tileMapCtrl->MapDisplayArea(); }
    float Zoom() const { return tileMapCtrl->Zoom(); }
    void SetZoom(float value) { tileMapCtrl->SetZoom(value); }
    bool isMapOperation() const { return tileMapCtrl->isOperation(); }
    // What the offline cache holds and where: the controller's cache loader serves it for that base map kind.
    void SetChacheTargetTileMapInfo(TileMapType targetMapType, std::shared_ptr<const CacheTargetTileMapModel> mdl);
    ICoordinateConversionSubject& tileMapUpdateSubject() { return *tileMapCtrl; }

  protected:
    void Awake() override;
    // The tile map runs, downloads and takes pointer input only while its window shows.
    void Appeared() override;
    void DisAppeared() override;
    void LateUpdate() override;
    void OnDestroy() override { subscriptions_.Dispose(); }

  private:
    void CreateMapsProvider();

    TileMapType currMapType_ = TileMapType::Chiriin;
    bool isCreateMaps = false;
    platform::CompositeDisposable subscriptions_;
};

}  // namespace QUVO_Base
