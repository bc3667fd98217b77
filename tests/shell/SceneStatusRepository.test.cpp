/*
 * Checks the status that the shell keeps between runs: location, zoom and GPS switch are read from
 * a settings store when the repository is built and go back on SavePersistentStatus. A restart is
 * imitated by building a second repository on the same MemorySettings. Other fields last only as
 * long as the object, and stored numbers outside their range are replaced by defaults with a
 * warning.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "support/LogCapture.h"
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
    // A stored 2 counts as on, and saving turns it into 1.
    settings.SetInt("isGpsOn", 2);
    {
        SceneStatusRepository repo(settings);
        EXPECT_TRUE(repo.isGpsOn().Value());
        repo.CurrentLocation().SetValue({135.5f, 34.25f});
        repo.mapZoom().SetValue(16.5f);
        // This is not among the saved values, so the second repository below starts with Chiriin
        // again.
        repo.tileMapType = QUVO_Base::TileMapType::Photo;
        repo.SavePersistentStatus();
    }
    EXPECT_EQ(settings.GetInt("isGpsOn", -1), 1);
    // Reads from the store alone, as the first repository was destroyed at the end of its block.
    SceneStatusRepository again(settings);
    EXPECT_EQ(again.CurrentLocation().Value(), platform::Vector2(135.5f, 34.25f));
    EXPECT_EQ(again.mapZoom().Value(), 16.5f);
    EXPECT_EQ(again.persistentStatus().latitude, 34.25f);
    EXPECT_EQ(again.tileMapType, QUVO_Base::TileMapType::Chiriin);
}

TEST(SceneStatusRepository, ResetLocationToTheSameValueNotifiesNobody) {
    platform::MemorySettings settings;
    // The second argument is the start location, which ResetLocation returns to.
    SceneStatusRepository repo(settings, {140.0f, 36.0f});
    std::vector<platform::Vector2> seen;
    auto subscription = repo.CurrentLocation().Subscribe([&](const platform::Vector2& v) { seen.push_back(v); });
    repo.ResetLocation();
    // The reset wrote the value already held, so no second notification came.
    EXPECT_EQ(seen.size(), 1u);  // only the current value on subscribing
    repo.CurrentLocation().SetValue({1, 2});
    repo.ResetLocation();
    EXPECT_EQ(seen.back(), platform::Vector2(140.0f, 36.0f));
    // One call on subscribing, one for {1, 2} and one for the reset that really changed the value.
    EXPECT_EQ(seen.size(), 3u);
}

TEST(SceneStatusRepository, StoredValuesThatNoRunCouldWriteReadAsTheDefaultsWithOneWarning) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float lon, lat, zoom;
        platform::Vector2 location;
        float readZoom;
    };
    const platform::Vector2 start(140.0f, 36.0f);
    // Longitude and latitude stand or fall together: {nan, 35.5} gives the whole start location
    // and does not keep 35.5. Zoom is judged separately, so {135.5, 35.5} with zoom 21 keeps the
    // location and reads zoom 13, while a bad location leaves zoom 15 alone.
    const Case cases[] = {
        {nan, 35.5f, 15, start, 15},        {135.5f, nan, 15, start, 15},   {inf, 35.5f, 15, start, 15},
        {135.5f, -inf, 15, start, 15},      {180.5f, 35.5f, 15, start, 15}, {135.5f, 90.5f, 15, start, 15},
        {135.5f, 35.5f, nan, {135.5f, 35.5f}, 13}, {135.5f, 35.5f, inf, {135.5f, 35.5f}, 13},
        {135.5f, 35.5f, 0.5f, {135.5f, 35.5f}, 13}, {135.5f, 35.5f, 21, {135.5f, 35.5f}, 13},
        {nan, nan, nan, start, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lon << ", " << c.lat << " / " << c.zoom);
        // The count below must cover this case only, so the lines of the case before are dropped.
        testsupport::LogCapture::Current().Clear();
        platform::MemorySettings settings;
        settings.SetFloat("lon", c.lon);
        settings.SetFloat("lat", c.lat);
        settings.SetFloat("zoom", c.zoom);
        SceneStatusRepository repo(settings, start);
        EXPECT_EQ(repo.CurrentLocation().Value(), c.location);
        EXPECT_EQ(repo.mapZoom().Value(), c.readZoom);
        // The persistent copy is corrected as well; otherwise the next save could write the bad
        // number back.
        EXPECT_EQ(repo.persistentStatus().longitude, c.location.x);
        const auto warnings = testsupport::LogCapture::Current().Messages(platform::LogLevel::Warning);
        // Exactly one even for the last row, where all three numbers are bad. It is an assertion
        // because warnings[0] is read next.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("stored values out of range"), std::string::npos) << warnings[0];
    }
    // The limits themselves are sound values.
    testsupport::LogCapture::Current().Clear();
    // Longitude -180, latitude 90 and zoom 20 are inclusive limits, so they are kept and no
    // warning appears.
    platform::MemorySettings settings;
    settings.SetFloat("lon", -180);
    settings.SetFloat("lat", 90);
    settings.SetFloat("zoom", 20);
    SceneStatusRepository repo(settings, start);
    EXPECT_EQ(repo.CurrentLocation().Value(), platform::Vector2(-180.0f, 90.0f));
    EXPECT_EQ(repo.mapZoom().Value(), 20.0f);
    EXPECT_TRUE(testsupport::LogCapture::Current().Messages(platform::LogLevel::Warning).empty());
}
