#pragma once

#include <string>
#include <vector>

#include "platform/services/LocationInfo.h"

namespace platform {

// Where a simulated receiver is over the run's time: timed fixes, in order of time. Between two fixes a route
// moves linearly and a log holds the earlier fix; before the first and after the last the nearest one holds.
class LocationTrack {
  public:
    struct Point {
        // Seconds from the start of the run.
        double time = 0.0;
        LocationInfo fix;
    };
    enum class Between { Interpolate, Hold };

    // Metres, for fixes whose source gives no accuracy.
    static constexpr float kHorizontalAccuracy = 5.0f;
    static constexpr float kVerticalAccuracy = 10.0f;

    LocationTrack() = default;
    LocationTrack(std::vector<Point> points, Between between);

    // One place for the whole run.
    static LocationTrack At(float longitude, float latitude);
    // A route file: one point a line, "SECONDS,LON,LAT" or "SECONDS,LON,LAT,ALTITUDE", times not decreasing;
    // blank lines and lines starting with '#' are skipped. Throws FormatException naming the first bad line, or
    // IOException when the file cannot be read.
    static LocationTrack LoadRoute(const std::string& path);
    static LocationTrack ParseRoute(const std::string& text, const std::string& name);

    bool Empty() const { return points_.empty(); }
    const std::vector<Point>& points() const { return points_; }
    // The fix at that time; an empty fix for an empty track.
    LocationInfo FixAt(double time) const;

  private:
    std::vector<Point> points_;
    Between between_ = Between::Hold;
};

}  // namespace platform
