/*
 * Puts one camera interface in front of interchangeable sources. A source is a kind plus a value;
 * Select turns it into a device list, and Open asks that list for streams. The streams are held
 * weakly, so this class never keeps a picture alive, yet Update and Select can still reach those
 * in use. With no device list the names come back empty and Open throws.
 */
#include "app/DesktopCamera.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/services/SyntheticCameraDevices.h"

namespace QUVO_Base {

using Kind = DesktopCamera::Source::Kind;

DesktopCamera::Source DesktopCamera::Source::Parse(const std::string& text) {
    if (text == "none") return {Kind::None, ""};
    if (text == "synthetic") return {Kind::Synthetic, ""};
    // Five is the length of "file:", so "file:a.mp4" gives the path "a.mp4", while a bare "file:"
    // falls through to the exception.
    if (text.starts_with("file:") && text.size() > 5) return {Kind::File, text.substr(5)};
    throw platform::ArgumentException("a camera is \"none\", \"synthetic\" or \"file:PATH\", not \"" + text + "\"");
}

DesktopCamera::Source DesktopCamera::Source::Choose(const DeviceOptions& options, bool repeatable) {
    if (!options.cameraFile.empty()) return {Kind::File, options.cameraFile};
    if (options.camera == "synthetic") return {Kind::Synthetic, ""};
    if (options.camera == "system") return {Kind::System, ""};
    if (options.camera == "none") return {Kind::None, ""};
    // Text that matched none of the words above is taken as a system camera's name, so a camera
    // that is itself called "none" or "synthetic" cannot be chosen by name.
    if (!options.camera.empty()) return {Kind::System, options.camera};
    return repeatable ? Source{Kind::Synthetic, ""} : Source{Kind::System, ""};
}

// Parse reads "none", "synthetic" and a file with its path back, but it refuses the two system
// forms.
std::string DesktopCamera::Source::Name() const {
    switch (kind) {
        case Kind::Synthetic:
            return "synthetic";
        case Kind::File:
            return "file:" + value;
        case Kind::System:
            return value.empty() ? "system" : "system:" + value;
        case Kind::None:
            break;
    }
    return "none";
}

DesktopCamera::DesktopCamera(std::function<double()> clock, SystemSources systemSources, Source source)
    : clock_(std::move(clock)), systemSources_(std::move(systemSources)) {
    // Select uses the clock and the builder, so both must be set before this call.
    Select(std::move(source));
}

void DesktopCamera::Select(Source source) {
    // Old streams stop while the devices that opened them are still held; a stream its user has
    // already released locks to null and is skipped.
    for (const auto& stream : streams_) {
        if (const auto open = stream.lock()) open->Stop();
    }
    streams_.clear();
    source_ = std::move(source);
    devices_.reset();
    if (source_.kind == Kind::Synthetic) {
        devices_ = std::make_shared<platform::SyntheticCameraDevices>(clock_);
    } else if (source_.kind != Kind::None && systemSources_) {
        // Without a builder the devices stay null, and a file or system source behaves like no
        // camera.
        devices_ = systemSources_(source_);
    }
    // Only a camera asked for by name can be missing in this sense. The second query, with an
    // empty name, lists every camera to help the user correct the name.
    if (source_.kind == Kind::System && !source_.value.empty() && DeviceNames().empty()) {
        std::string listed;
        for (const auto& name : systemSources_ ? systemSources_({Kind::System, ""})->DeviceNames()
                                               : std::vector<std::string>{}) {
            listed += (listed.empty() ? "" : ", ") + ("\"" + name + "\"");
        }
        platform::EngineLog::Warning("Camera: the system lists no camera \"" + source_.value + "\"" +
                                     (listed.empty() ? std::string(", and no other") : " but " + listed));
    }
}

std::vector<std::string> DesktopCamera::DeviceNames() const {
    return devices_ ? devices_->DeviceNames() : std::vector<std::string>{};
}

std::shared_ptr<platform::ICameraTexture> DesktopCamera::Open(const std::string& deviceName, int width, int height,
                                                              int fps) {
    if (!devices_) throw platform::InvalidOperationException("no camera \"" + deviceName + "\"");
    auto stream = devices_->Open(deviceName, width, height, fps);
    streams_.push_back(stream);
    return stream;
}

void DesktopCamera::Update() {
    // Released streams are dropped first, so that opening and closing pictures does not make the
    // list grow. The lock below then keeps a stream alive while it updates.
    std::erase_if(streams_, [](const auto& stream) { return stream.expired(); });
    for (const auto& stream : streams_) {
        if (const auto open = stream.lock()) open->Update();
    }
}

nlohmann::json DesktopCamera::Dump() const { return {{"source", source_.Name()}, {"devices", DeviceNames()}}; }

}  // namespace QUVO_Base
