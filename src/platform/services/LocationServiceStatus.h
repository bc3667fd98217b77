#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The location service's state, with the platform's numbers.
enum class LocationServiceStatus { Stopped = 0, Initializing = 1, Running = 2, Failed = 3 };

// "Stopped", "Initializing", "Running" or "Failed".
std::string_view LocationServiceStatusName(LocationServiceStatus status);
// The status with that name; nullopt for any other text.
std::optional<LocationServiceStatus> ParseLocationServiceStatus(std::string_view name);

}  // namespace platform
