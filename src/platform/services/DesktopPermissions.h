#pragma once

#include <set>

#include "platform/services/IPermissions.h"

namespace platform {

// The desktop grants every permission except those refused on its command line; asking again changes nothing,
// as a user who said no keeps saying it.
class DesktopPermissions final : public IPermissions {
  public:
    explicit DesktopPermissions(std::set<DevicePermission> denied) : denied_(std::move(denied)) {}

    bool IsGranted(DevicePermission permission) const override { return denied_.count(permission) == 0; }
    void Request(DevicePermission) override {}
    // The user changes their answer in the system's settings.
    void SetGranted(DevicePermission permission, bool granted) {
        if (granted) {
            denied_.erase(permission);
        } else {
            denied_.insert(permission);
        }
    }

  private:
    std::set<DevicePermission> denied_;
};

}  // namespace platform
