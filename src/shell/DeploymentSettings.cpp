/*
 * Gathers the deployment settings from a packaged JSON file, the command line and the environment.
 * Load starts from the defaults and overwrites what the file names; ApplyArguments then overwrites
 * fields of that same object, so it has to run after Load for the options to win. The password
 * takes a path of its own through ResolvePassword. Malformed input throws instead of falling back
 * to a default.
 */
#include "shell/DeploymentSettings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/core/PathUtility.h"

namespace QUVO_Base {
namespace {

// The limits themselves are valid, and NaN fails the comparisons, so it is rejected too.
bool IsLocation(double lon, double lat) { return std::abs(lon) <= 180 && std::abs(lat) <= 90; }

// Only a missing key yields the fallback. A key set to null is present but no string, so it
// throws, while an empty string replaces the fallback.
std::string Text(const nlohmann::json& json, const char* key, const std::string& fallback) {
    const auto it = json.find(key);
    if (it == json.end()) {
        return fallback;
    }
    if (!it->is_string()) {
        throw platform::FormatException(std::string(DeploymentSettings::kFileName) + ": " + key + " is not a text");
    }
    return it->get<std::string>();
}

}  // namespace

// Splits at the first comma, longitude first: "8.5,47.4" gives (8.5, 47.4), while "47,100" throws
// because 100 is no latitude. The option's name serves only the error message.
platform::Vector2 DeploymentSettings::ParseLocation(const std::string& text, const std::string& option) {
    const auto comma = text.find(',');
    if (comma != std::string::npos) {
        const auto lon = platform::NumberText::Parse<float>(std::string_view(text).substr(0, comma));
        const auto lat = platform::NumberText::Parse<float>(std::string_view(text).substr(comma + 1));
        if (lon && lat && IsLocation(*lon, *lat)) {
            return {*lon, *lat};
        }
    }
    throw platform::ArgumentException(option + " needs LON,LAT in degrees, not \"" + text + "\"");
}

DeploymentSettings DeploymentSettings::Load(const std::string& packagedAssetsPath) {
    DeploymentSettings settings;
    const auto path = platform::JoinPath(packagedAssetsPath, kFileName);
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened counts as absent, and the defaults stand.
    if (!in) {
        return settings;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // Rethrown as FormatException, so that syntax errors reach the caller as the same type as
        // the other faults in the file.
        throw platform::FormatException(std::string(kFileName) + ": " + e.what());
    }
    if (!json.is_object()) {
        throw platform::FormatException(std::string(kFileName) + ": not a JSON object");
    }
    if (json.contains("startLocation")) {
        const auto& loc = json["startLocation"];
        if (!loc.is_array() || loc.size() != 2 || !loc[0].is_number() || !loc[1].is_number()) {
            throw platform::FormatException(std::string(kFileName) + ": startLocation is not [lon, lat]");
        }
        const double lon = loc[0].get<double>();
        const double lat = loc[1].get<double>();
        // Checked in double, before the values are narrowed to float.
        if (!IsLocation(lon, lat)) {
            throw platform::FormatException(std::string(kFileName) + ": startLocation is not [lon, lat] in degrees");
        }
        settings.startLocation = {static_cast<float>(lon), static_cast<float>(lat)};
    }
    settings.tileServiceHost = Text(json, "tileServiceHost", settings.tileServiceHost);
    settings.layerServerAddress = Text(json, "layerServerAddress", settings.layerServerAddress);
    settings.layerServerUser = Text(json, "layerServerUser", settings.layerServerUser);
    settings.companionAppKey = Text(json, "companionAppKey", settings.companionAppKey);
    settings.companionAppLink = Text(json, "companionAppLink", settings.companionAppLink);
    settings.companionAppStoreIos = Text(json, "companionAppStoreIos", settings.companionAppStoreIos);
    settings.companionAppStoreAndroid = Text(json, "companionAppStoreAndroid", settings.companionAppStoreAndroid);
    // The mere presence of the key is refused, whatever its value, and no settings are returned.
    if (json.contains("layerServerPassword")) {
        throw platform::FormatException(std::string(kFileName) +
                                        ": a password does not belong in the packaged settings; set " +
                                        kPasswordVariable + " instead");
    }
    return settings;
}

// Consumes the known options with their values and returns the other arguments in order: "a
// --tile-host h b" sets the host to "h" and returns "a", "b". A repeated option takes its last
// value. When it throws, options already read stay applied.
std::vector<std::string> DeploymentSettings::ApplyArguments(const std::vector<std::string>& arguments) {
    // The pointers lead to this object's own fields. Each option in IsOption, except
    // --start-location, needs an entry here, or at() below throws std::out_of_range.
    const std::map<std::string, std::string*> texts = {
        {"--tile-host", &tileServiceHost},       {"--layer-server", &layerServerAddress},
        {"--layer-user", &layerServerUser},      {"--companion-key", &companionAppKey},
        {"--companion-link", &companionAppLink},
    };
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& arg = arguments[i];
        if (!IsOption(arg)) {
            rest.push_back(arg);
            continue;
        }
        if (i + 1 >= arguments.size()) {
            throw platform::ArgumentException(arg + " needs a value");
        }
        // The next argument is taken as the value even if it looks like an option; advancing i
        // keeps the loop from reading it again.
        const auto& value = arguments[++i];
        if (arg == "--start-location") {
            startLocation = ParseLocation(value, arg);
        } else {
            *texts.at(arg) = value;
        }
    }
    return rest;
}

bool DeploymentSettings::IsOption(const std::string& argument) {
    static const std::set<std::string> options = {"--start-location", "--tile-host",     "--layer-server",
                                                  "--layer-user",     "--companion-key", "--companion-link"};
    return options.count(argument) != 0;
}

void DeploymentSettings::ResolvePassword(const std::string& storedPassword) {
    const char* fromEnvironment = std::getenv(kPasswordVariable);
    // A variable that is set but empty counts as unset, so the stored password is used.
    layerServerPassword = fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : storedPassword;
}

}  // namespace QUVO_Base
