// The packaged settings file is edited by each deployment, and the start location may come from the command line:
// reading any bytes either yields settings whose start location is a place on the globe, or a FormatException.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzTempFolder.h"
#include "platform/core/Exceptions.h"
#include "shell/DeploymentSettings.h"

using QUVO_Base::DeploymentSettings;

namespace {

bool OnTheGlobe(const platform::Vector2& location) {
    return std::isfinite(location.x) && std::isfinite(location.y) && std::fabs(location.x) <= 180 &&
           std::fabs(location.y) <= 90;
}

void ReadFile(const std::uint8_t* data, std::size_t size) {
    static FuzzTempFolder folder;
    const auto& path = folder.Reset();
    FuzzTempFolder::Write(path / DeploymentSettings::kFileName, data, size);
    try {
        const auto settings = DeploymentSettings::Load(path.string());
        if (!OnTheGlobe(settings.startLocation)) {
            std::abort();
        }
    } catch (const platform::FormatException&) {
        // A deployment error, reported at start.
    }
}

void ReadStartLocationOption(const std::uint8_t* data, std::size_t size) {
    DeploymentSettings settings;
    try {
        settings.ApplyArguments({"--start-location", std::string(reinterpret_cast<const char*>(data), size)});
    } catch (const platform::FormatException&) {
        // A bad command line, reported before start.
    } catch (const platform::ArgumentException&) {
    }
    if (!OnTheGlobe(settings.startLocation)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadFile(data, size);
    ReadStartLocationOption(data, size);
    return 0;
}
