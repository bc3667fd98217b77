/*
 * Turns the command line into a filled AppOptions object, or throws an ArgumentException whose
 * message names what was wrong. Parse walks the arguments once; values that need checking go
 * through the helpers above it, while paths are stored as given. Rules that involve several
 * options are tested after the loop, when their order no longer matters. FrameLimit and
 * DownloadCacheScript then derive how the run ends from the stored fields.
 */
#include "app/AppOptions.h"

#include <algorithm>
#include <string_view>

#include "localisation/LocalizeService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/services/SystemLanguage.h"
#include "shell/DeploymentSettings.h"

namespace QUVO_Base {

namespace {

// Zero, negative numbers and text that is no number are all refused. The option's name is passed
// in only for the message.
int ParsePositive(const std::string& text, const std::string& option) {
    const auto value = platform::NumberText::Parse<int>(text);
    if (!value || *value <= 0) {
        throw platform::ArgumentException(option + " needs a positive whole number, not \"" + text + "\"");
    }
    return *value;
}

void ParseSize(const std::string& text, AppOptions& options) {
    // Splits at the first lower-case x: "1280x720" gives "1280" and "720". A capital X is not
    // accepted.
    const auto x = text.find('x');
    if (x == std::string::npos) {
        throw platform::ArgumentException("--size needs WIDTHxHEIGHT, not \"" + text + "\"");
    }
    options.width = ParsePositive(text.substr(0, x), "--size");
    options.height = ParsePositive(text.substr(x + 1), "--size");
    // The limit itself is allowed: 8192 passes and 8193 is refused.
    if (options.width > 8192 || options.height > 8192) {
        throw platform::ArgumentException("--size is at most 8192x8192");
    }
}

float ParseZoom(const std::string& text) {
    const auto zoom = platform::NumberText::Parse<float>(text);
    // Both ends are included and fractions are accepted, so 12.5 is a valid zoom.
    if (!zoom || *zoom < 1 || *zoom > 20) {
        throw platform::ArgumentException("--zoom needs a zoom level from 1 to 20, not \"" + text + "\"");
    }
    return *zoom;
}

// Layer ids are the databases' non-negative 32-bit ids, given in full: "1,3".
std::vector<int> ParseLayerIds(const std::string& text) {
    std::vector<int> ids;
    // The condition includes the end of the text, so the empty piece after a trailing comma, or an
    // empty text, still reaches the parser instead of being dropped silently.
    for (std::size_t begin = 0; begin <= text.size();) {
        // With no comma left, find returns the largest possible value and min cuts it to the
        // text's length. For "1,3" the pieces are 0 to 1 and 2 to 3; begin then becomes 4 and the
        // loop ends.
        const std::size_t end = std::min(text.find(',', begin), text.size());
        const auto id = platform::NumberText::Parse<int>(std::string_view(text).substr(begin, end - begin));
        if (!id || *id < 0) {
            throw platform::ArgumentException("--layers needs layer ids separated by commas, such as 1,3, not \"" +
                                              text + "\"");
        }
        // Order and duplicates are kept as typed.
        ids.push_back(*id);
        begin = end + 1;
    }
    return ids;
}

// Only the languages the app has texts in: any other would show the default language under another name.
std::string ParseLanguage(const std::string& name) {
    const auto& shown = PelmoLib::Localize::LocalizeService::TargetLangs();
    const auto language = platform::ParseSystemLanguage(name);
    // A language the platform knows but the app has no texts for is refused just like an unknown
    // name.
    if (!language || std::find(shown.begin(), shown.end(), *language) == shown.end()) {
        std::string names;
        for (const auto lang : shown) {
            // The separator is left out before the first name, so the list reads "English,
            // Chinese" with no leading comma.
            names += (names.empty() ? "" : ", ") + std::string(platform::SystemLanguageName(lang));
        }
        throw platform::ArgumentException("--lang needs a language name the app has (" + names + "), not \"" +
                                          name + "\"");
    }
    // Returns the name as typed; the parsed language serves only for the check.
    return name;
}

// Matches exact lower-case words and has no default. Without the option the field stays empty,
// which differs from choosing the map.
WindowSplitType ParseSplit(const std::string& text) {
    if (text == "map") return WindowSplitType::Full_Map;
    if (text == "ar") return WindowSplitType::Full_AR;
    if (text == "ar-map") return WindowSplitType::Split_AR_Map;
    throw platform::ArgumentException("--split needs map, ar or ar-map, not \"" + text + "\"");
}

}  // namespace

AppOptions AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Returns the argument after the current option and moves the shared index onto it, so the
        // loop does not read it as an option. With "--frames 10 --headless", the call at index 0
        // returns "10" and the loop goes on at index 2. Call it once per option that takes a
        // value. The next argument is taken even if it begins with dashes.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw platform::ArgumentException(arg + " needs a value");
            }
            return args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after the help flag, so a bad argument later on still throws.
            options.help = true;
        } else if (arg == "--size") {
            // The fields set in this chain are overwritten when an option is repeated, so the last
            // one wins; the deployment arguments below are collected instead.
            ParseSize(value(), options);
        } else if (arg == "--frames") {
            options.frames = ParsePositive(value(), "--frames");
        } else if (arg == "--screenshot") {
            options.screenshot = value();
        } else if (arg == "--dump-scene") {
            options.dumpScene = value();
        } else if (arg == "--script") {
            options.script = value();
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else if (arg == "--assets-dir") {
            options.assetsDir = value();
        } else if (arg == "--lang") {
            options.lang = ParseLanguage(value());
        } else if (arg == "--location") {
            options.location = DeploymentSettings::ParseLocation(value(), "--location");
        } else if (arg == "--zoom") {
            options.zoom = ParseZoom(value());
        } else if (arg == "--split") {
            options.splitType = ParseSplit(value());
        } else if (arg == "--log") {
            options.logFile = value();
        } else if (arg == "--layers") {
            options.layerIds = ParseLayerIds(value());
        } else if (arg == "--frame-log") {
            options.frameLog = value();
        } else if (DeviceOptions::IsOption(arg)) {
            // Each device option takes a value, because value() is called before the option is
            // handled.
            options.device.Parse(arg, value());
        } else if (arg == "--download-cache") {
            const std::string& km = value();
            // Exactly one digit from 2 to 5: "10" fails on its length, "6" on the range.
            if (km.size() != 1 || km[0] < '2' || km[0] > '5') {
                throw platform::ArgumentException(
                    "--download-cache needs the area size in kilometres (2, 3, 4 or 5), not \"" + km + "\"");
            }
            // Digit characters are consecutive, so '3' - '0' is 3.
            options.downloadCacheKm = km[0] - '0';
        } else if (DeploymentSettings::IsOption(arg)) {
            // Name and value are stored as neighbours, so the list always holds complete pairs
            // once parsing succeeds.
            options.deploymentArguments.push_back(arg);
            options.deploymentArguments.push_back(value());
            // Applied later over the packaged file; tried here so a malformed value is a bad command line.
            DeploymentSettings().ApplyArguments({arg, options.deploymentArguments.back()});
        } else {
            throw platform::ArgumentException("unknown option \"" + arg + "\"");
        }
    }
    // Waits until all arguments are read, so the device options are checked as a complete set.
    options.device.Check();
    if (options.downloadCacheKm && !options.script.empty()) {
        throw platform::ArgumentException("--download-cache runs its own steps; give it without --script");
    }
    return options;
}

std::optional<int> AppOptions::FrameLimit() const {
    // An explicit count wins. Otherwise the result is empty, meaning no limit, for windowed,
    // scripted and download runs. "--headless" alone gives 90, "--headless --frames 10" gives 10,
    // and "--headless --script FILE" gives no limit.
    if (frames || !headless || !script.empty() || downloadCacheKm) {
        return frames;
    }
    return kDefaultHeadlessFrames;
}

std::string AppOptions::DownloadCacheScript() const {
    // For 3 km this is [{"cacheDownload": 3}, {"quit": true}]. The second step ends the run, which
    // is why FrameLimit sets no limit for it. Without the option the size would be 0, so call this
    // only when downloadCacheKm is set.
    return "[{\"cacheDownload\": " + std::to_string(downloadCacheKm.value_or(0)) + "}, {\"quit\": true}]";
}

const char* AppOptions::Usage() {
    // Static, so the text is joined once and the returned pointer stays valid after the call.
    static const std::string usage = std::string(GeneralUsage()) + DeviceOptions::Usage();
    return usage.c_str();
}

const char* AppOptions::GeneralUsage() {
    // The defaults and ranges in this text are typed by hand. Keep them in step with the width,
    // height and kDefaultHeadlessFrames, and with the limits in the parsers above.
    return "usage: hazardmap [--headless] [--size WxH] [--frames N] [--screenshot FILE] [--dump-scene FILE]\n"
           "                 [--script FILE] [--data-dir DIR] [--assets-dir DIR] [--lang NAME]\n"
           "                 [--location LON,LAT] [--zoom Z] [--log FILE] [--layers ID,ID,...] [--frame-log FILE]\n"
           "                 [--split map|ar|ar-map]\n"
           "                 [--start-location LON,LAT] [--tile-host URL] [--layer-server URL] [--layer-user NAME]\n"
           "                 [--companion-key KEY] [--companion-link URL] [--download-cache KM] [device options]\n"
           "  --headless         draw offscreen instead of in a window (needs an X display, e.g. xvfb-run)\n"
           "  --size WxH         window or offscreen size in pixels (default 1280x720)\n"
           "  --frames N         quit after N frames (headless default: 90 without a script)\n"
           "  --screenshot FILE  write the last frame as PNG when quitting\n"
           "  --dump-scene FILE  write the scene as JSON when quitting\n"
           "  --script FILE      run a JSON array of steps on the frame loop (see README.md)\n"
           "  --data-dir DIR     the persistent data folder: settings, databases, tile cache\n"
           "  --assets-dir DIR   the packaged assets (default: the ones the build staged)\n"
           "  --lang NAME        show the app in this language (English, Chinese, Korean, Japanese)\n"
           "  --location LON,LAT start the map here, in place of the stored location\n"
           "  --zoom Z           start the map at this zoom level (1 to 20), in place of the stored zoom\n"
           "  --log FILE         also write the engine log to FILE, each line after its level (info, warning, error)\n"
           "  --layers ID,...    show these hazard layers on the hazard map screen's map, in this order\n"
           "  --split MODE       the hazard map screen shows the map, the camera view or both (ar-map)\n"
           "  --frame-log FILE   write how long each frame took to FILE, in milliseconds, one line per frame\n"
           "  --download-cache KM  store the base map of KM (2 to 5) km around the map's start for offline use,\n"
           "                     then quit (exit code 0 only when the download completed)\n"
           "  The deployment options override assets/settings.json; the layer server's password comes from\n"
           "  HAZARDMAP_LAYER_PASSWORD or the user's settings.\n";
}

}  // namespace QUVO_Base
