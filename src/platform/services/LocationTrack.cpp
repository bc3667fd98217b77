/*
 * Turns route text, or a single place, into a list of timed fixes and answers where the receiver
 * is at a given time. Route text is checked line by line and the first bad line ends the parse, so
 * a parsed route has at least one point and its times never decrease. FixAt finds its place by
 * binary search and depends on that order. The constructor takes its points as given, neither
 * sorting nor checking them, so its caller has to supply them in order.
 */
#include "platform/services/LocationTrack.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/TextFields.h"
#include "platform/core/NumberText.h"

namespace platform {

namespace {

bool ToDouble(std::string_view text, double& value) {
    const auto number = NumberText::Parse<double>(TrimText(text));
    value = number.value_or(value);
    return number.has_value();
}

}  // namespace

LocationTrack::LocationTrack(std::vector<Point> points, Between between)
    : points_(std::move(points)), between_(between) {}

LocationTrack LocationTrack::At(float longitude, float latitude) {
    LocationInfo fix;
    fix.longitude = longitude;
    fix.latitude = latitude;
    fix.horizontalAccuracy = kHorizontalAccuracy;
    fix.verticalAccuracy = kVerticalAccuracy;
    return LocationTrack({{0.0, fix}}, Between::Hold);
}

LocationTrack LocationTrack::LoadRoute(const std::string& path) {
    return ParseRoute(ReadTextFile(path, "route"), path);
}

LocationTrack LocationTrack::ParseRoute(const std::string& text, const std::string& name) {
    std::vector<Point> points;
    ForEachLine(text, [&](int number, std::string_view line) {
        const std::string_view content = TrimText(line);
        if (content.empty() || content.front() == '#') return;
        const auto fields = CommaFields(content);
        double values[4] = {0, 0, 0, 0};
        bool ok = fields.size() == 3 || fields.size() == 4;
        // The field count is tested first, which keeps i within the four values. With three fields
        // the altitude stays 0.
        for (std::size_t i = 0; ok && i < fields.size(); ++i) ok = ToDouble(fields[i], values[i]);
        // Stated as what must hold, so a NaN among the seconds, longitude or latitude fails its
        // comparison and is refused.
        ok = ok && values[0] >= 0 && std::abs(values[1]) <= 180 && std::abs(values[2]) <= 90;
        if (!ok) {
            throw FormatException(name + " line " + std::to_string(number) +
                                  ": a route point is SECONDS,LON,LAT[,ALTITUDE] with seconds from 0 and "
                                  "longitude and latitude in degrees");
        }
        // Equal times are allowed and make a jump: with points at 0, 10 and 10, time 10 gives the
        // last of them.
        if (!points.empty() && values[0] < points.back().time) {
            throw FormatException(name + " line " + std::to_string(number) + ": the times of a route do not go back");
        }
        LocationInfo fix;
        fix.longitude = static_cast<float>(values[1]);
        fix.latitude = static_cast<float>(values[2]);
        fix.altitude = static_cast<float>(values[3]);
        fix.horizontalAccuracy = kHorizontalAccuracy;
        fix.verticalAccuracy = kVerticalAccuracy;
        points.push_back({values[0], fix});
    });
    if (points.empty()) throw FormatException(name + ": a route needs at least one point");
    return LocationTrack(std::move(points), Between::Interpolate);
}

LocationInfo LocationTrack::FixAt(double time) const {
    if (points_.empty()) return {};
    // The first point strictly later than the time, so the one before it is at or before the time.
    const auto after =
        std::upper_bound(points_.begin(), points_.end(), time, [](double t, const Point& p) { return t < p.time; });
    if (after == points_.begin()) return points_.front().fix;
    const Point& before = *(after - 1);
    if (after == points_.end() || between_ == Between::Hold) return before.fix;
    // The divisor is above 0 because before.time <= time < after->time. Between points at 0 and
    // 10, time 2.5 gives f = 0.25, so a longitude going from 20 to 24 reads 21.
    const float f = static_cast<float>((time - before.time) / (after->time - before.time));
    LocationInfo fix = before.fix;
    fix.longitude += (after->fix.longitude - before.fix.longitude) * f;
    fix.latitude += (after->fix.latitude - before.fix.latitude) * f;
    fix.altitude += (after->fix.altitude - before.fix.altitude) * f;
    return fix;
}

}  // namespace platform
