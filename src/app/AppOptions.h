#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/DeviceOptions.h"
#include "platform/core/math/Vector2.h"
#include "shell/WindowSplitType.h"

namespace QUVO_Base {

// The command line of hazardmap. Headless runs draw offscreen with a fixed frame time of 1/30 s.
class AppOptions {
  public:
    static constexpr int kDefaultHeadlessFrames = 90;

    bool headless = false;
    int width = 1280;
    int height = 720;
    std::optional<int> frames;
    std::string screenshot;
    std::string dumpScene;
    std::string script;
    bool help = false;
    // The persistent data folder (settings, databases, tile cache); empty: the user's application data folder.
    std::string dataDir;
    // The packaged assets; empty: the ones the build staged.
    std::string assetsDir;
    // A language name ("Japanese") that replaces the system language.
    std::optional<std::string> lang;
    // Where the map starts this run (longitude, latitude) and at which zoom; they replace the stored status.
    std::optional<platform::Vector2> location;
    std::optional<float> zoom;
    // How the hazard map screen shares itself between the camera view and the map this run.
    std::optional<WindowSplitType> splitType;
    // Also writes the engine log here, each line with its level.
    std::string logFile;
    // The hazard layers shown on the map, in this order.
    std::vector<int> layerIds;
    // Writes each frame's duration here, in milliseconds, one line per frame.
    std::string frameLog;
    // Fills the offline tile cache with this area size (km) around the run's map start, then quits: exit code 0 only
    // when the download completed.
    std::optional<int> downloadCacheKm;
    // The deployment options with their values, in the order given.
    std::vector<std::string> deploymentArguments;
    // The desktop's device: positioning source, refusals, replay and recording, simulated sensors.
    DeviceOptions device;

    // Throws platform::ArgumentException with a message for the user.
    static AppOptions Parse(const std::vector<std::string>& args);
    static const char* Usage();

    // Scripted and headless runs use the fixed frame time.
    bool Deterministic() const { return headless || !script.empty(); }
    // The steps of a --download-cache run, as a script.
    std::string DownloadCacheScript() const;
    // A headless run with neither a frame count nor a script stops after kDefaultHeadlessFrames.
    std::optional<int> FrameLimit() const;

  private:
    static const char* GeneralUsage();
};

}  // namespace QUVO_Base
