/*
 * Checks the conversion between longitude/latitude and fractional tile coordinates in both
 * directions, the wrapping of column numbers, and the address templates and map type lookup of a
 * tile provider. The conversion is checked first against known tiles and then against itself, so
 * an error made equally in both directions still shows up in the table.
 */
#include "platform/tilemap/TileMath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/tilemap/TileProvider.h"

using namespace platform;

TEST(TileMathTest, ColumnAndRowOfStandardPoints) {
    // There are 2^zoom tiles per axis, with rows counted from the north. At zoom 3, longitude 10
    // gives (10 + 180) / 360 * 8 = 4.2, so column 4, and latitude -89 is clamped into the last
    // row, 7.
    struct Case {
        const char* id;
        double lon, lat;
        int zoom, x, y;
    } const cases[] = {
        {"tokyo station z16", 139.77, 35.68, 16, 58212, 25806},
        {"origin z1", 0.0, 0.0, 1, 1, 1},
        {"north-west corner z2", -180.0, 85.0, 2, 0, 0},
        {"south of the limit is clamped", 10.0, -89.0, 3, 4, 7},
    };
    for (const auto& c : cases) {
        const glm::dvec2 tile = TileMath::LonLatToTile({c.lon, c.lat}, c.zoom);
        EXPECT_EQ(static_cast<int>(std::floor(tile.x)), c.x) << c.id;
        EXPECT_EQ(static_cast<int>(std::floor(tile.y)), c.y) << c.id;
    }
}

TEST(TileMathTest, TileToLonLatInvertsLonLatToTile) {
    for (const glm::dvec2 point : {glm::dvec2(139.77, 35.68), glm::dvec2(-73.98, 40.75), glm::dvec2(151.2, -33.87)}) {
        const glm::dvec2 back = TileMath::TileToLonLat(TileMath::LonLatToTile(point, 17), 17);
        EXPECT_NEAR(back.x, point.x, 1e-9);
        EXPECT_NEAR(back.y, point.y, 1e-9);
    }
    // Zoom 2 has four columns, so -1 wraps to 3 and 4 wraps to 0.
    EXPECT_EQ(TileMath::WrapColumn(-1, 2), 3);
    EXPECT_EQ(TileMath::WrapColumn(4, 2), 0);
}

TEST(TileProviderTest, FormatsEveryLabelAndFindsMapTypesInAnyCase) {
    EXPECT_EQ(TileProvider::FormatUrl("https://h/{zoom}/{x}/{y}.png?z={zoom}", 16, 58212, 25806),
              "https://h/16/58212/25806.png?z=16");

    TileProvider provider("quvo");
    provider.AppendMapType("Chiriin", "a/{zoom}");
    provider.AppendMapType("Photo", "b/{zoom}");
    // An assertion, because the next line dereferences the result. The key is the provider name, a
    // dot and the title, compared without regard to case.
    ASSERT_NE(provider.FindMapType("quvo.photo"), nullptr);
    EXPECT_EQ(provider.FindMapType("QUVO.Photo")->urlTemplate, "b/{zoom}");
    EXPECT_EQ(provider.FindMapType("quvo.chiriin")->title, "Chiriin");
    EXPECT_EQ(provider.FindMapType("other.chiriin"), nullptr);
    EXPECT_EQ(provider.FindMapType("quvo."), nullptr);
}
