#pragma once

namespace platform {

// How the screen is turned relative to the device's natural (portrait) position.
enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

}  // namespace platform
