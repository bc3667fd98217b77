/*
 * Checks how HasHandler decides whether some installed application opens a URL scheme, using
 * desktop entries and mimeapps.list files. The fixture points the XDG variables at a temporary
 * folder, and the tests write files there and ask again after each change. The answers have to
 * follow the files at once, so nothing may be remembered from an earlier call.
 */
#include "platform/services/DesktopSchemeHandlers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using platform::DesktopSchemeHandlers;

namespace {

// Base directories of their own, so that what the machine has installed plays no part.
class DesktopSchemeHandlersTest : public ::testing::Test {
  protected:
    fs::path root = fs::temp_directory_path() / ("scheme-handlers-" + std::to_string(::getpid()));

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "data/applications");
        fs::create_directories(root / "config");
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        // This folder is never created. Leaving the variable unset would bring in the system's
        // default directories instead.
        setenv("XDG_DATA_DIRS", (root / "none").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root / "none").c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
            unsetenv(name);
        }
        fs::remove_all(root);
    }
    void Write(const fs::path& path, const std::string& text) { std::ofstream(root / path) << text; }
    // Writes a complete entry and appends the given lines to it. A second call with the same name
    // replaces the file.
    void Desktop(const std::string& name, const std::string& lines) {
        Write("data/applications/" + name, "[Desktop Entry]\nType=Application\nName=App\nExec=app %u\n" + lines);
    }
};

}  // namespace

TEST_F(DesktopSchemeHandlersTest, AnInstalledApplicationThatListsTheSchemeHandlesIt) {
    EXPECT_FALSE(DesktopSchemeHandlers::HasHandler("hazardmap-companion"));
    Desktop("companion.desktop", "MimeType=text/plain;x-scheme-handler/hazardmap-companion;\n");
    EXPECT_TRUE(DesktopSchemeHandlers::HasHandler("hazardmap-companion"));
    // The scheme must match as a whole; being the beginning of a listed one is not enough.
    EXPECT_FALSE(DesktopSchemeHandlers::HasHandler("hazardmap"));
    EXPECT_FALSE(DesktopSchemeHandlers::HasHandler(""));

    Desktop("companion.desktop", "MimeType=x-scheme-handler/hazardmap-companion;\nHidden=true\n");
    EXPECT_FALSE(DesktopSchemeHandlers::HasHandler("hazardmap-companion")) << "a hidden entry is removed";
}

TEST_F(DesktopSchemeHandlersTest, AMimeAppsDefaultCountsOnlyWhenItsApplicationIsInstalled) {
    Write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/hazardmap-companion=companion.desktop\n");
    EXPECT_FALSE(DesktopSchemeHandlers::HasHandler("hazardmap-companion"));
    // This entry lists no MIME types, so the match can come only from the default in
    // mimeapps.list.
    Desktop("companion.desktop", "");
    EXPECT_TRUE(DesktopSchemeHandlers::HasHandler("hazardmap-companion"));
    // Overwrites the whole file, so the default is gone and only the removal remains.
    Write("config/mimeapps.list", "[Removed Associations]\nx-scheme-handler/hazardmap-companion=companion.desktop\n");
    EXPECT_FALSE(DesktopSchemeHandlers::HasHandler("hazardmap-companion"));
}
