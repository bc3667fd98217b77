/*
 * Checks three geographic calculations: the distance between two points, the conversion between
 * longitude/latitude and metres on a plane around an origin, and the bearing to a target less a
 * heading. Most expected values are worked out here from independent spherical formulas instead of
 * recorded output, so an error in the tested functions cannot hide in the expectation. The tests
 * call static functions and share no state, so their order does not matter.
 */
#include "layer_presentation/CoordinateUtils.h"

#include <gtest/gtest.h>

#include <cmath>

using QUVO_Base::CoordinateUtils;

TEST(CoordinateUtilsTest, CalcDistanceInSinglePrecision) {
    EXPECT_EQ(CoordinateUtils::CalcDistance(139.77f, 35.68f, 139.77f, 35.68f), 0.0f);
    // The points share a meridian, so only the latitude difference counts: half of one degree is
    // 0.5 * 0.017453292 rad, and a sphere 12756274 m across gives an arc of about 111319 m.
    const float oneDegree = CoordinateUtils::CalcDistance(139.0f, 35.0f, 139.0f, 36.0f);
    const float expected = 12756274.0f * std::asin(std::sin(0.5f * 0.017453292f));
    EXPECT_NEAR(oneDegree, expected, 1.0f);
    EXPECT_NEAR(oneDegree, 111319.0f, 2.0f);
    // Swapping start and end must give exactly the same float, hence no tolerance.
    EXPECT_EQ(CoordinateUtils::CalcDistance(139.0f, 36.0f, 139.0f, 35.0f), oneDegree);
}

TEST(CoordinateUtilsTest, GaussKruegerRoundTripAndSigns) {
    const double lon0 = 139.8333333333, lat0 = 36.0;
    // Starting away from zero makes a conversion that leaves its outputs untouched fail the checks
    // below.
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
        // A tolerance of 1e-9 degree is about 0.1 mm on the ground, so the two conversions must
        // undo each other almost exactly, even three degrees from the origin.
        EXPECT_NEAR(lon, c.lon, 1e-9) << c.id;
        EXPECT_NEAR(lat, c.lat, 1e-9) << c.id;
    }
    // One minute of latitude north of the origin is about 1849 m on this ellipsoid, times the scale factor.
    CoordinateUtils::LonLat2XY(lon0, lat0 + 1.0 / 60, lon0, lat0, x, y);
    EXPECT_NEAR(y, 1849.0 * 0.9999, 2.0);
}

namespace {

// The bearing from unit vectors: the target's direction projected on the local east and north of the start.
double VectorBearing(double lon1, double lat1, double lon2, double lat2) {
    const double k = 3.141592653589793 / 180.0;
    const double l1 = lon1 * k, p1 = lat1 * k, l2 = lon2 * k, p2 = lat2 * k;
    const double t[3] = {std::cos(p2) * std::cos(l2), std::cos(p2) * std::sin(l2), std::sin(p2)};
    const double east[3] = {-std::sin(l1), std::cos(l1), 0.0};
    const double north[3] = {-std::sin(p1) * std::cos(l1), -std::sin(p1) * std::sin(l1), std::cos(p1)};
    const double e = t[0] * east[0] + t[1] * east[1] + t[2] * east[2];
    const double n = t[0] * north[0] + t[1] * north[1] + t[2] * north[2];
    // With east as the first argument the angle runs clockwise from north: (e, n) = (1, 0) gives
    // 90 and (-1, 0) gives -90.
    return std::atan2(e, n) / k;
}

}  // namespace

TEST(CoordinateUtilsTest, CalcDirectionIsTheGreatCircleBearingLessTheHeading) {
    struct Case {
        const char* id;
        float lon1, lat1, lon2, lat2;
    } const cases[] = {
        {"due east at 36 degrees north", 139.80f, 36.0f, 139.81f, 36.0f},
        {"north-east, one degree each way", 139.80f, 36.0f, 140.80f, 37.0f},
        {"a shelter 400 m south-west", 139.803f, 36.0012f, 139.8003f, 35.9985f},
        {"due north", 139.8f, 36.0f, 139.8f, 36.5f},
        {"south-east in the south", -47.9f, -15.8f, -47.4f, -16.3f},
        {"across the date line", 179.5f, 10.0f, -179.5f, 10.5f},
    };
    for (const auto& c : cases) {
        const double expected = VectorBearing(c.lon1, c.lat1, c.lon2, c.lat2);
        // The float coordinates are widened for the expected value too, so both sides start from
        // the same rounded points and only the calculation is compared.
        EXPECT_NEAR(CoordinateUtils::CalcDirection(c.lon1, c.lat1, c.lon2, c.lat2, 0.0f), expected, 1e-3) << c.id;
    }
    // Raw degree differences would give 45 degrees; at 36 degrees north a longitude degree is shorter.
    EXPECT_NEAR(CoordinateUtils::CalcDirection(139.80f, 36.0f, 139.81f, 36.01f, 0.0f), 39.0f, 0.2f);
}

TEST(CoordinateUtilsTest, CalcDirectionWrapsOnceAfterTakingTheHeading) {
    // A target 170 degrees from north: 20 km along that bearing.
    const double k = 3.141592653589793 / 180.0, d = 20000.0 / 6378137.0, b = 170.0 * k, p1 = 36.0 * k;
    // The great-circle destination formulas: p2 and l2 are the latitude and longitude reached from
    // the start after the angle d along the bearing b.
    const double p2 = std::asin(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(b));
    const double l2 = 139.8 * k + std::atan2(std::sin(b) * std::sin(d) * std::cos(p1),
                                             std::cos(d) - std::sin(p1) * std::sin(p2));
    const auto lon2 = static_cast<float>(l2 / k), lat2 = static_cast<float>(p2 / k);
    EXPECT_NEAR(CoordinateUtils::CalcDirection(139.8f, 36.0f, lon2, lat2, 0.0f), 170.0f, 0.01f);
    // 170 - (-20) = 190, which wraps to -170.
    EXPECT_NEAR(CoordinateUtils::CalcDirection(139.8f, 36.0f, lon2, lat2, -20.0f), -170.0f, 0.01f);
    // Due south is 180, and 180 + 200 = 380 comes back to 20 after taking off one full turn.
    EXPECT_NEAR(CoordinateUtils::CalcDirection(139.8f, 36.0f, 139.8f, 35.0f, -200.0f), 20.0f, 0.01f);
}
