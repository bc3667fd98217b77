/*
 * Converts statuses to names and back through one table, whose order must match the enum's numbers
 * 0 to 3.
 */
#include "platform/services/LocationServiceStatus.h"

#include <array>

namespace platform {

namespace {
constexpr std::array<std::string_view, 4> kNames = {"Stopped", "Initializing", "Running", "Failed"};
}  // namespace

std::string_view LocationServiceStatusName(LocationServiceStatus status) {
    return kNames.at(static_cast<std::size_t>(status));
}

std::optional<LocationServiceStatus> ParseLocationServiceStatus(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact, including case: "Running" gives index 2, "running" gives nullopt.
        if (kNames[i] == name) return static_cast<LocationServiceStatus>(i);
    }
    return std::nullopt;
}

}  // namespace platform
