/*
 * Ties the location service to the shared status for as long as a screen runs. StartScene
 * subscribes to fixes and to the positioning switch, the switch handler starts or stops the
 * service and writes the outcome back, and EndScene undoes it all. The status pointer is borrowed
 * and set just between those two calls, so it must outlive them.
 */
#include "app/HazardMapDeviceBinding.h"

#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/EngineLog.h"

namespace QUVO_Base {

using PelmoLib::Localize::LocalizeResourceRepository;

void HazardMapDeviceBinding::Initialize() {
    devices_->GyroSvs()->SetEnabled(true);
    devices_->CompassSvs()->SetEnabled(true);
}

void HazardMapDeviceBinding::StartScene(SceneStatusRepository& status) {
    status_ = &status;
    // The fix listener goes in before the switch is bound, so a start made by the switch finds it
    // in place.
    bindings_.Add(devices_->LocationSvs()->OnLocationUpdated.SubscribeScoped([this](const platform::LocationInfo& fix) {
        status_->CurrentLocation().SetValue({fix.longitude, fix.latitude});
    }));
    bindings_.Add(status.isGpsOn().Subscribe([this](bool isOn) { OnPositioningSwitch(isOn); }));
}

void HazardMapDeviceBinding::EndScene() {
    // The callbacks use status_, so they are dropped before it becomes null. The switch itself
    // keeps its value.
    bindings_.Clear();
    if (devices_->LocationSvs()->IsRunning()) {
        devices_->LocationSvs()->StopLocation();
    }
    status_ = nullptr;
}

platform::Quaternion HazardMapDeviceBinding::Update() { return devices_->CompassGyroLocalRotation(); }

// The desktop is not Android, so there is no permission to ask for before starting.
void HazardMapDeviceBinding::OnPositioningSwitch(bool isOn) {
    auto& location = *devices_->LocationSvs();
    bool result = false;
    if (isOn) {
        result = location.StartLocation();
        if (!result) {
            location.StopLocation();
            ShowGpsUnavailableDialog();
        }
    } else {
        location.StopLocation();
    }
    // A failed start turns true into false here. The handler listens to this same value, so it
    // relies on an unchanged value not being announced again.
    status_->isGpsOn().SetValue(result);
}

void HazardMapDeviceBinding::ShowGpsUnavailableDialog() {
    const auto& strings = LocalizeResourceRepository::Instance();
    const bool ios = system_->Platform() == platform::RuntimePlatform::IOS;
    dialogs_->ShowDialog(strings.GetString("Msg_GPS_Denied"),
                         strings.GetString(ios ? "Msg_GPS_Unusable_iOS" : "Msg_GPS_Unusable_Android"),
                         strings.GetString("Btn_Ok"));
}

void HazardMapDeviceBinding::OnApplicationPause(bool paused) {
    // Outside StartScene and EndScene there is no switch to consult.
    if (status_ == nullptr) {
        return;
    }
    auto& location = *devices_->LocationSvs();
    if (paused) {
        if (location.IsRunning()) {
            location.StopLocation();
        }
        return;
    }
    // Pausing leaves the switch alone, so it still tells here whether positioning was wanted.
    if (status_->isGpsOn().Value() && !location.IsRunning()) {
        platform::EngineLog::Info("OnApplicationPause:Resume:StartLocation");
        if (!location.StartLocation()) {
            location.StopLocation();
            platform::EngineLog::Info("Location=false");
            status_->isGpsOn().SetValue(false);
        }
    }
}

}  // namespace QUVO_Base
