#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/MemorySettings.h"
#include "shell/SceneStatusRepository.h"

using QUVO_Base::SceneStatusRepository;

TEST(SceneStatusRepository, FirstRunHasTheDefaults) {
    platform::MemorySettings settings;
    SceneStatusRepository repo(settings);
    EXPECT_EQ(repo.CurrentLocation().Value(), platform::Vector2(139.84734f, 35.74321f));
    EXPECT_EQ(repo.mapZoom().Value(), 13.0f);
    EXPECT_FALSE(repo.isGpsOn().Value());
    EXPECT_EQ(repo.tileMapType, QUVO_Base::TileMapType::Chiriin);
    EXPECT_EQ(repo.winSplitType, QUVO_Base::WindowSplitType::Full_Map);
    EXPECT_EQ(repo.hazardMenuNum, 0);
}

TEST(SceneStatusRepository, StoredValuesSurviveARestartAndGpsTwoReadsAsOnWrittenAsOne) {
    platform::MemorySettings settings;
    settings.SetInt("isGpsOn", 2);
    {
        SceneStatusRepository repo(settings);
        EXPECT_TRUE(repo.isGpsOn().Value());
        repo.CurrentLocation().SetValue({135.5f, 34.25f});
        repo.mapZoom().SetValue(16.5f);
        repo.tileMapType = QUVO_Base::TileMapType::Photo;
        repo.SavePersistentStatus();
    }
    EXPECT_EQ(settings.GetInt("isGpsOn", -1), 1);
    SceneStatusRepository again(settings);
    EXPECT_EQ(again.CurrentLocation().Value(), platform::Vector2(135.5f, 34.25f));
    EXPECT_EQ(again.mapZoom().Value(), 16.5f);
    EXPECT_EQ(again.persistentStatus().latitude, 34.25f);
    EXPECT_EQ(again.tileMapType, QUVO_Base::TileMapType::Chiriin);
}

TEST(SceneStatusRepository, ResetLocationToTheSameValueNotifiesNobody) {
    platform::MemorySettings settings;
    SceneStatusRepository repo(settings, {140.0f, 36.0f});
    std::vector<platform::Vector2> seen;
    auto subscription = repo.CurrentLocation().Subscribe([&](const platform::Vector2& v) { seen.push_back(v); });
    repo.ResetLocation();
    EXPECT_EQ(seen.size(), 1u);  // only the current value on subscribing
    repo.CurrentLocation().SetValue({1, 2});
    repo.ResetLocation();
    EXPECT_EQ(seen.back(), platform::Vector2(140.0f, 36.0f));
    EXPECT_EQ(seen.size(), 3u);
}
