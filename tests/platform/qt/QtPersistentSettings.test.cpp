/*
 * Writes settings to an INI file and reads them back through a second instance, then reads
 * hand-written files whose values are malformed or out of range. Both tests use their own file in
 * the temporary directory and delete it at the end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/qt/QtPersistentSettings.h"

TEST(QtPersistentSettings, ValuesSurviveANewInstanceOnTheSameFile) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".ini");
    // A file left by an earlier run would already hold the key and break the checks for defaults.
    std::filesystem::remove(file);
    {
        platform::QtPersistentSettings settings(file.string());
        EXPECT_FALSE(settings.HasKey("lat"));
        EXPECT_EQ(settings.GetFloat("lat", 35.5f), 35.5f);
        settings.SetFloat("lat", 35.74321f);
        settings.SetInt("isGpsOn", 2);
        settings.SetString("name", "日本語");
    }
    platform::QtPersistentSettings again(file.string());
    EXPECT_EQ(again.GetFloat("lat", 0), 35.74321f);
    EXPECT_EQ(again.GetInt("isGpsOn", 0), 2);
    EXPECT_EQ(again.GetString("name", ""), "日本語");
    // The key exists but holds text, so the caller's default comes back rather than 0.
    EXPECT_EQ(again.GetInt("name", -1), -1);
    std::filesystem::remove(file);
}

TEST(QtPersistentSettings, HostileStoredTextsReadAsTheDefaultAndNumbersKeepTheirPointInAnyLocale) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("hostile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".ini");
    const struct {
        const char* stored;
        float read;
    } cases[] = {
        {"35.5", 35.5f}, {"1,5", -1.0f}, {"abc", -1.0f}, {"", -1.0f}, {"35.5abc", -1.0f}, {"@Invalid()", -1.0f},
        // Beyond float: infinity, which the scene status refuses.
        {"1e39", std::numeric_limits<float>::infinity()},
    };
    // The process takes its locale from the user, and a decimal comma must not change what is read or written.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is missing: run scripts/install-deps";
    // The default of -1 tells a refused text from one read as 0. With the decimal comma in force,
    // a parser that follows the locale would read "1,5" as 1.5 and stop "35.5" at 35.
    for (const auto& c : cases) {
        std::ofstream(file) << "[General]\nlat=" << c.stored << "\n";
        const platform::QtPersistentSettings settings(file.string());
        EXPECT_EQ(settings.GetFloat("lat", -1.0f), c.read) << c.stored;
    }
    {
        platform::QtPersistentSettings settings(file.string());
        settings.SetFloat("lat", 34.25f);
    }
    // The locale belongs to the whole process, so it is put back before other tests run. The block
    // above has ended by then, so the value was written while the comma was in force.
    std::setlocale(LC_NUMERIC, "C");
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A writer that follows the locale would have stored 34,25.
    EXPECT_NE(text.find("lat=34.25\n"), std::string::npos) << text;
    std::filesystem::remove(file);
}
