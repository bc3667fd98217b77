#pragma once

namespace platform {

// The operating system the application runs on; several behaviours differ on iOS and Android.
enum class RuntimePlatform { Linux, Windows, MacOS, Android, IOS, Other };

}  // namespace platform
