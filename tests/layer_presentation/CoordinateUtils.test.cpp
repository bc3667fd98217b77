#include "layer_presentation/CoordinateUtils.h"

#include <gtest/gtest.h>

#include <cmath>

using QUVO_Base::CoordinateUtils;

TEST(CoordinateUtilsTest, CalcDistanceInSinglePrecision) {
    EXPECT_EQ(CoordinateUtils::CalcDistance(139.77f, 35.68f, 139.77f, 35.68f), 0.0f);
    const float oneDegree = CoordinateUtils::CalcDistance(139.0f, 35.0f, 139.0f, 36.0f);
    const float expected = 12756274.0f * std::asin(std::sin(0.5f * 0.017453292f));
    EXPECT_NEAR(oneDegree, expected, 1.0f);
    EXPECT_NEAR(oneDegree, 111319.0f, 2.0f);
    EXPECT_EQ(CoordinateUtils::CalcDistance(139.0f, 36.0f, 139.0f, 35.0f), oneDegree);
}

TEST(CoordinateUtilsTest, GaussKruegerRoundTripAndSigns) {
    const double lon0 = 139.8333333333, lat0 = 36.0;
    double x = 1, y = 1;
    CoordinateUtils::LonLat2XY(lon0, lat0, lon0, lat0, x, y);
    EXPECT_NEAR(x, 0.0, 1e-6);
    EXPECT_NEAR(y, 0.0, 1e-6);

    struct Case {
        const char* id;
        double lon, lat;
        int signX, signY;
    } const cases[] = {
        {"north-east", 140.5, 36.8, 1, 1},
        {"south-west", 138.2, 34.9, -1, -1},
        {"far east, south", 142.9, 35.2, 1, -1},
        {"north-west", 139.1, 38.5, -1, 1},
    };
    for (const auto& c : cases) {
        CoordinateUtils::LonLat2XY(c.lon, c.lat, lon0, lat0, x, y);
        EXPECT_EQ(x > 0 ? 1 : -1, c.signX) << c.id;
        EXPECT_EQ(y > 0 ? 1 : -1, c.signY) << c.id;
        double lon = 0, lat = 0;
        CoordinateUtils::XY2LonLat(x, y, lon0, lat0, lon, lat);
        EXPECT_NEAR(lon, c.lon, 1e-9) << c.id;
        EXPECT_NEAR(lat, c.lat, 1e-9) << c.id;
    }
    // One minute of latitude north of the origin is about 1849 m on this ellipsoid, times the scale factor.
    CoordinateUtils::LonLat2XY(lon0, lat0 + 1.0 / 60, lon0, lat0, x, y);
    EXPECT_NEAR(y, 1849.0 * 0.9999, 2.0);
}
