#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/DeviceOptions.h"
#include "platform/services/ICameraDevices.h"

namespace QUVO_Base {

// The camera of the phone the desktop stands in for: nothing, the synthetic camera, a video file or the system's
// cameras, switchable while the application runs. Each frame it hands the newest frame of its open streams to their
// pictures.
class DesktopCamera final : public platform::ICameraDevices {
  public:
    struct Source {
        enum class Kind { None, Synthetic, File, System };
        Kind kind = Kind::None;
        // The file, or the system camera's name (empty: every camera, the first one opened).
        std::string value;

        // "none", "synthetic" or "file:PATH"; throws platform::ArgumentException otherwise.
        static Source Parse(const std::string& text);
        // A file, a camera ("system": the system's first; "none": no camera) or the synthetic one as the options
        // name them; otherwise the synthetic camera for a scripted or headless run, which must repeat, and the
        // system's cameras for a person at a window.
        static Source Choose(const DeviceOptions& options, bool repeatable);
        std::string Name() const;
    };
    // Builds the sources that need the operating system: files and system cameras.
    using SystemSources = std::function<std::shared_ptr<platform::ICameraDevices>(const Source&)>;

    // clock() is the engine's frame time.
    DesktopCamera(std::function<double()> clock, SystemSources systemSources, Source source);

    // Streams opened from the previous source stop, as a camera that is unplugged.
    void Select(Source source);
    const Source& source() const { return source_; }

    std::vector<std::string> DeviceNames() const override;
    std::shared_ptr<platform::ICameraTexture> Open(const std::string& deviceName, int width, int height,
                                                   int fps) override;
    void Update();

    // {source, devices}.
    nlohmann::json Dump() const;

  private:
    std::function<double()> clock_;
    SystemSources systemSources_;
    Source source_;
    std::shared_ptr<platform::ICameraDevices> devices_;
    std::vector<std::weak_ptr<platform::ICameraTexture>> streams_;
};

}  // namespace QUVO_Base
