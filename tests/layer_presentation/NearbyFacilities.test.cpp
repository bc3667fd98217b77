/*
 * Table-driven checks of two static formatters, one turning a distance in metres into text and the
 * other turning a bearing in degrees into the key of a compass point.
 */
#include "layer_presentation/NearbyFacilities.h"

#include <gtest/gtest.h>

#include <string>

using QUVO_Base::NearbyFacilities;

TEST(NearbyFacilitiesTest, DistancesAreWholeMetresUnderAKilometreElseKilometresWithOneDecimal) {
    // Under a kilometre the fraction is cut off, so 999.9 gives 999 m and not 1000 m; from 1000 on
    // the value is rounded, so 1999 gives 2.0 km.
    const struct {
        float metres;
        const char* text;
    } cases[] = {{0.0f, "0 m"},       {999.9f, "999 m"},   {1000.0f, "1.0 km"},
                 {1234.0f, "1.2 km"}, {1999.0f, "2.0 km"}, {12345.0f, "12.3 km"}};
    for (const auto& c : cases) {
        EXPECT_EQ(NearbyFacilities::DistanceText(c.metres), c.text) << c.metres;
    }
}

// Each compass point takes the 45 degrees around it; the bearings run from -180 to 180.
TEST(NearbyFacilitiesTest, ABearingNamesTheNearestOfTheEightCompassPoints) {
    // The edge between two points lies at 22.5, so 22.4 is still north and 22.6 is north-east.
    // South is met from both ends of the range, at 180 and at -180.
    const struct {
        float bearing;
        const char* key;
    } cases[] = {{0.0f, "Dir_N"},   {22.4f, "Dir_N"},   {22.6f, "Dir_NE"},  {90.0f, "Dir_E"},   {134.0f, "Dir_SE"},
                 {170.0f, "Dir_S"}, {180.0f, "Dir_S"},  {-180.0f, "Dir_S"}, {-160.0f, "Dir_S"}, {-130.0f, "Dir_SW"},
                 {-90.0f, "Dir_W"}, {-45.0f, "Dir_NW"}, {-22.4f, "Dir_N"}};
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(NearbyFacilities::DirectionKey(c.bearing)), c.key) << c.bearing;
    }
}
