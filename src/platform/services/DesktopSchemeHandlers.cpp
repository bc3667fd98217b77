/*
 * Answers whether an application takes links of a scheme by reading the desktop's files on each
 * call, with nothing cached. The scheme becomes a MIME type, which is looked up first in the
 * mimeapps.list files and then, if none of them names an installed application, in the MimeType
 * lines of the desktop files themselves. Both searches take their folders from the environment and
 * read through one parser, for which a file that cannot be opened is one without entries.
 */
#include "platform/services/DesktopSchemeHandlers.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

namespace {

// An unset or empty variable gives the fallback. Empty parts are dropped: "/a::/b" gives /a and
// /b.
std::vector<fs::path> Folders(const char* variable, const std::string& fallback) {
    const char* value = std::getenv(variable);
    std::istringstream list(value != nullptr && *value != '\0' ? value : fallback);
    std::vector<fs::path> folders;
    for (std::string folder; std::getline(list, folder, ':');) {
        if (!folder.empty()) {
            folders.emplace_back(folder);
        }
    }
    return folders;
}

// The variable's folder is used as it stands; underHome is appended to HOME alone. With neither
// set, the path is empty.
fs::path Home(const char* variable, const char* underHome) {
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
        return value;
    }
    const char* home = std::getenv("HOME");
    return home != nullptr ? fs::path(home) / underHome : fs::path();
}

std::vector<fs::path> ApplicationFolders() {
    std::vector<fs::path> folders{Home("XDG_DATA_HOME", ".local/share") / "applications"};
    for (const auto& data : Folders("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) {
        folders.push_back(data / "applications");
    }
    return folders;
}

// The values of "Key=" lines in one group of a desktop-entry style file, split at ";".
std::vector<std::string> Values(const fs::path& file, const std::string& group, const std::string& key) {
    std::ifstream in(file);
    std::vector<std::string> values;
    bool inGroup = false;
    for (std::string line; std::getline(in, line);) {
        // A header must match in full, so "[Desktop Action x]" ends "Desktop Entry" and its keys
        // are not read.
        if (!line.empty() && line.front() == '[') {
            inGroup = line == "[" + group + "]";
        } else if (inGroup && line.rfind(key + "=", 0) == 0) {
            std::istringstream list(line.substr(key.size() + 1));
            for (std::string value; std::getline(list, value, ';');) {
                if (!value.empty()) {
                    values.push_back(value);
                }
            }
        }
    }
    return values;
}

bool Contains(const std::vector<std::string>& values, const std::string& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The error_code overload makes a missing or unreachable path count as absent instead of throwing.
bool IsShown(const fs::path& desktopFile) {
    std::error_code error;
    return fs::is_regular_file(desktopFile, error) && !Contains(Values(desktopFile, "Desktop Entry", "Hidden"), "true");
}

bool IsInstalled(const std::string& desktopId) {
    for (const auto& folder : ApplicationFolders()) {
        if (IsShown(folder / desktopId)) {
            return true;
        }
    }
    return false;
}

bool ListedInMimeApps(const std::string& type) {
    std::vector<fs::path> lists{Home("XDG_CONFIG_HOME", ".config") / "mimeapps.list"};
    for (const auto& config : Folders("XDG_CONFIG_DIRS", "/etc/xdg")) {
        lists.push_back(config / "mimeapps.list");
    }
    for (const auto& folder : ApplicationFolders()) {
        lists.push_back(folder / "mimeapps.list");
    }
    // An entry that names an absent application does not end the search: later ids, groups and
    // lists are still tried.
    for (const auto& list : lists) {
        for (const char* group : {"Default Applications", "Added Associations"}) {
            for (const auto& desktopId : Values(list, group, type)) {
                if (IsInstalled(desktopId)) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool DeclaredByAnApplication(const std::string& type) {
    for (const auto& folder : ApplicationFolders()) {
        std::error_code error;
        // A folder that is missing or fails midway ends its own loop without an exception, and the
        // next one starts with a fresh error. Subfolders are not entered.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            if (it->path().extension() == ".desktop" && IsShown(it->path()) &&
                Contains(Values(it->path(), "Desktop Entry", "MimeType"), type)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool DesktopSchemeHandlers::HasHandler(const std::string& scheme) {
    if (scheme.empty()) {
        return false;
    }
    const std::string type = "x-scheme-handler/" + scheme;
    return ListedInMimeApps(type) || DeclaredByAnApplication(type);
}

}  // namespace platform
