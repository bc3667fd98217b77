#pragma once

#include <memory>

#include "ar_view/DevicesServiceRepository.h"
#include "hazard_map_screen/HazardMapScenePresenter.h"
#include "hazard_map_screen/HazardZoneWarningBanner.h"
#include "platform/core/Disposable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace QUVO_Base {

// Hands every position fix to the zone warning banner with the hazard map screen's shown area layers. It lives on
// the overlay window, which is active exactly while the screen is started.
class ZoneWarningOnFix : public platform::Component {
  public:
    platform::Ref<HazardZoneWarningBanner> banner;
    platform::Ref<HazardMapScenePresenter> presenter;
    std::shared_ptr<DevicesServiceRepository> devices;

  protected:
    void OnEnable() override;
    void OnDisable() override { subscription_.Dispose(); }

  private:
    platform::Disposable subscription_;
};

}  // namespace QUVO_Base
