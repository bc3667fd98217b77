#pragma once

namespace platform {

// A runtime permission the application asks the user for.
enum class DevicePermission { Location, Camera };

}  // namespace platform
