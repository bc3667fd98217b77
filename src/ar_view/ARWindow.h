#pragma once

#include <optional>

#include "ar_view/ARCameraController.h"
#include "ar_view/ARViewCoordinatesConverter.h"
#include "ar_view/FloodDepthController.h"
#include "ar_view/FloodDepthInfo.h"
#include "ar_view/ViewDragController.h"
#include "base_map/Grid.h"
#include "layer_presentation/CoordinateObserverList.h"
#include "layer_presentation/HazardAreaContainer.h"
#include "layer_presentation/HazardIconContainer.h"
#include "layer_presentation/ICoordinateConversionSubject.h"
#include "platform/core/Disposable.h"
#include "platform/core/Event.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "shell/WindowBase.h"

namespace QUVO_Base {

// The camera view: a small 3D scene around the user, drawn over the camera picture, whose camera rig turns with
// the device. The picture starts with the window and pauses while it is hidden. The ground carries the grid, the hazard areas and, over their points, the facility icons; in
// flood-depth mode those give way to the flood-depth display, which turns only with the user's heading. Its
// converter places the layers around the user's location; the observers get it once per frame after a request.
// A horizontal drag asks for extra yaw through OnAddCameraRotation.
class ARWindow : public PelmoLib::Views::WindowBase, public ICoordinateConversionSubject {
  public:
    platform::Ref<Grid> grid;
    platform::Ref<platform::Transform> gyroCameraTargetTrs;
    platform::Ref<platform::Transform> gyroFloodingDepthTargetTrs;
    // The camera picture behind the scene.
    platform::Ref<ARCameraController> arCameraCtrl;
    platform::Ref<ViewDragController> viewDragCtrl;
    platform::Ref<FloodDepthController> floodDepthCtrl;
    platform::Ref<HazardAreaContainer> hazardAreaContainer;
    platform::Ref<HazardIconContainer> hazardIconContainer;

    // Degrees: x about the horizontal axis, y about the vertical one.
    platform::Event<platform::Vector2> OnAddCameraRotation;

    ARWindow();

    const ARViewCoordinatesConverter& coordinatesConverter() const { return coordinatesConverter_; }
    bool isRefreshCoordinateRequest() const { return observers_.isRefreshCoordinateRequest; }

    // The device orientation with the manual rotation, once a frame.
    void UpdateGyro(platform::Quaternion localRotation);
    // Moves the modelled square; the observers follow at the next refresh request.
    void SetLocation(platform::Vector2 value) { coordinatesConverter_.UpdateLocation(value); }
    void SetFloodDepthAreaMode(bool value);
    void SetFloodDepthInfo(const std::optional<FloodDepthInfo>& info);
    void SetControlCameraRect(const platform::Rect& rect);

    void AddObserver(ICoordinateConversionObserver& obs) override { observers_.Add(obs); }
    void RemoveObserver(ICoordinateConversionObserver& obs) override { observers_.Remove(obs); }
    void RefreshCoordinateRequest() override { observers_.isRefreshCoordinateRequest = true; }

    // Adds the centre of the modelled square: where the view stands.
    void Dump(nlohmann::json& out) const override;

  protected:
    void Start() override;
    void Appeared() override;
    void DisAppeared() override;
    void LateUpdate() override;
    void OnDestroy() override { dragging_.Dispose(); }

  private:
    ARViewCoordinatesConverter coordinatesConverter_;
    CoordinateObserverList observers_;
    platform::Disposable dragging_;
};

}  // namespace QUVO_Base
