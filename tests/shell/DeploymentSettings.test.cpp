/*
 * Checks how deployment settings are put together: built-in defaults, then the settings file of a
 * directory, then command line arguments, each overriding the one before. Bad input must raise an
 * exception and leave the values as they were, and the password follows a rule of its own. The
 * tests write real files into a temporary directory, except the last, which loads the file kept in
 * the source tree.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Exceptions.h"
#include "shell/DeploymentSettings.h"

using QUVO_Base::DeploymentSettings;

namespace {

class DeploymentSettingsTest : public ::testing::Test {
protected:
    // The test name in the path gives each test of this fixture its own directory, so no test
    // reads a file that another one wrote.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("deploy-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { std::filesystem::create_directories(dir); }
    // The environment belongs to the whole process, so a password variable left set would reach
    // the tests that run later.
    void TearDown() override {
        std::filesystem::remove_all(dir);
        unsetenv(DeploymentSettings::kPasswordVariable);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a following Load reads it. Writing again replaces the earlier content.
    void Write(const std::string& text) { std::ofstream(dir / DeploymentSettings::kFileName) << text; }
};

}  // namespace

TEST_F(DeploymentSettingsTest, MissingFileKeepsTheDefaults) {
    const auto settings = DeploymentSettings::Load(dir.string());
    EXPECT_EQ(settings.startLocation.x, 139.84734f);
    EXPECT_EQ(settings.startLocation.y, 35.74321f);
    EXPECT_EQ(settings.tileServiceHost, "https://cyberjapandata.gsi.go.jp");
}

TEST_F(DeploymentSettingsTest, FileThenArgumentsOverride) {
    Write(R"({"startLocation": [135.5, 34.7], "tileServiceHost": "http://127.0.0.1:9/", "layerServerUser": "u"})");
    auto settings = DeploymentSettings::Load(dir.string());
    EXPECT_EQ(settings.startLocation.x, 135.5f);
    EXPECT_EQ(settings.layerServerUser, "u");
    // Known options are consumed together with their values; everything else comes back in its
    // original order, here "--frames" and "3".
    const auto rest = settings.ApplyArguments({"--frames", "3", "--tile-host", "http://h", "--start-location",
                                               "139.5,35.5"});
    EXPECT_EQ(rest, (std::vector<std::string>{"--frames", "3"}));
    EXPECT_EQ(settings.tileServiceHost, "http://h");
    EXPECT_EQ(settings.startLocation.y, 35.5f);
}

TEST_F(DeploymentSettingsTest, BadInputIsRefusedWithItsReason) {
    // In turn: broken JSON, a top level that is no object, a location with one number, a number
    // where text is needed, and a password, which the file may not contain at all.
    for (const char* text : {"{", "[]", R"({"startLocation": [1]})", R"({"tileServiceHost": 3})",
                             R"({"layerServerPassword": "secret"})"}) {
        Write(text);
        EXPECT_THROW(DeploymentSettings::Load(dir.string()), platform::FormatException) << text;
    }
    // Well-formed JSON, but latitude 95 lies beyond 90.
    Write(R"({"startLocation": [139.8, 95]})");
    EXPECT_THROW(DeploymentSettings::Load(dir.string()), platform::FormatException);
    DeploymentSettings settings;
    for (const char* location : {"200,1", "1,-91", "139.8,35.7abc", "139.8 ,35.7", "139,8;35,7", "139.8", "nan,1",
                                 "1,inf", ",", ""}) {
        // Written as try and catch instead of EXPECT_THROW because the message is checked too: it
        // must tell the user the expected form.
        try {
            settings.ApplyArguments({"--start-location", location});
            ADD_FAILURE() << location << " was accepted";
        } catch (const platform::ArgumentException& error) {
            EXPECT_NE(std::string(error.what()).find("--start-location needs LON,LAT"), std::string::npos)
                << error.what();
        }
    }
    // The same object went through every refused location above, so a single partly applied value
    // would show here.
    EXPECT_EQ(settings.startLocation, DeploymentSettings().startLocation) << "a refused value changes nothing";
    // The option is the last argument and has no value after it.
    EXPECT_THROW(settings.ApplyArguments({"--tile-host"}), platform::ArgumentException);
}

TEST_F(DeploymentSettingsTest, PasswordComesFromTheEnvironmentBeforeTheUsersSettings) {
    DeploymentSettings settings;
    settings.ResolvePassword("stored");
    EXPECT_EQ(settings.layerServerPassword, "stored");
    // The final 1 makes setenv replace a value that already exists.
    setenv(DeploymentSettings::kPasswordVariable, "from-env", 1);
    settings.ResolvePassword("stored");
    EXPECT_EQ(settings.layerServerPassword, "from-env");
}

TEST_F(DeploymentSettingsTest, PackagedSettingsFileIsValid) {
    const auto settings = DeploymentSettings::Load(HAZARDMAP_SOURCE_DIR "/assets");
    EXPECT_FALSE(settings.layerServerAddress.empty());
    EXPECT_EQ(settings.startLocation.x, 139.84734f);
}
