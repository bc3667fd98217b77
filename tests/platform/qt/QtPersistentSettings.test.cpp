#include <gtest/gtest.h>

#include <filesystem>

#include "platform/qt/QtPersistentSettings.h"

TEST(QtPersistentSettings, ValuesSurviveANewInstanceOnTheSameFile) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".ini");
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
    EXPECT_EQ(again.GetInt("name", -1), -1);
    std::filesystem::remove(file);
}
