/*
 * Converts between longitude/latitude and plane metres with truncated series in the third
 * flattening, and measures distance and direction between two points. The plane conversions share
 * the coefficient tables below: LonLat2XY uses alpha, XY2LonLat uses beta and then delta, and both
 * use Sbar to shift Y so that the origin's latitude lies at zero. The functions hold no state;
 * angles enter and leave in degrees and are radians inside.
 */
#include "layer_presentation/CoordinateUtils.h"

#include <array>
#include <cmath>

namespace QUVO_Base {
namespace {

constexpr double kPi = 3.141592653589793;
// Third flattening, first eccentricity and the meridian scale, derived from the constants above.
constexpr double n = 0.0016792203946287445;
// With f = 1 / dF, n is f / (2 - f) = 1 / 595.514444202, and e is 2 * sqrt(n) / (1 + n). A change
// of ellipsoid must change all three literals together.
constexpr double e = 0.08181919104281579;
// dM0 * daa / (1 + n) = 0.9999 * 6378137 / 1.00167922, so the scale on the central meridian is
// already inside and must not be applied again.
constexpr double K = 6366807.912604471;

constexpr double n2 = n * n;
constexpr double n3 = n2 * n;
constexpr double n4 = n3 * n;
constexpr double n5 = n4 * n;
constexpr double n6 = n5 * n;

// Index 0 is unused, so that the series read as written.
constexpr std::array<double, 6> A = {1 + n2 / 4 + n4 / 64,      -3.0 / 2 * (n - n3 / 8 - n5 / 64),
                                     15.0 / 16 * (n2 - n4 / 4), -35.0 / 48 * (n3 - 5 * n5 / 16),
                                     315.0 / 512 * n4,          -693.0 / 1280 * n5};
constexpr std::array<double, 6> alpha = {0,
                                         n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180 - 127 * n5 / 288,
                                         13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440 + 281 * n5 / 630,
                                         61 * n3 / 240 - 103 * n4 / 140 + 15061 * n5 / 26880,
                                         49561 * n4 / 161280 - 179 * n5 / 168,
                                         34729 * n5 / 80640};
constexpr std::array<double, 6> beta = {0,
                                        n / 2 - 2 * n2 / 3 + 37 * n3 / 96 - n4 / 360 - 81 * n5 / 512,
                                        n2 / 48 + n3 / 15 - 437 * n4 / 1440 + 46 * n5 / 105,
                                        17 * n3 / 480 - 37 * n4 / 840 - 209 * n5 / 4480,
                                        4397 * n4 / 161280 - 11 * n5 / 504,
                                        4583 * n5 / 161280};
// Takes the conformal latitude back to the geodetic one; it runs to the sixth power of n, hence
// one entry more than the other tables.
constexpr std::array<double, 7> delta = {0,
                                         2 * n - 2 * n2 / 3 - 2 * n3 + 116 * n4 / 45 + 26 * n5 / 45 - 2854 * n6 / 675,
                                         7 * n2 / 3 - 8 * n3 / 5 - 227 * n4 / 45 + 2704 * n5 / 315 + 2323 * n6 / 945,
                                         56 * n3 / 15 - 136 * n4 / 35 - 1262 * n5 / 105 + 73814 * n6 / 2835,
                                         4279 * n4 / 630 - 332 * n5 / 35 - 399572 * n6 / 14175,
                                         4174 * n5 / 315 - 144838 * n6 / 6237,
                                         601676 * n6 / 22275};

constexpr double Abar = K * A[0];

// The meridian arc from the equator to the origin's latitude.
double Sbar(double Lat0) {
    const double phi0 = CoordinateUtils::Deg2Rad(Lat0);
    // A[0] scales the angle itself, and the sines correct it for the ellipsoid; latitude 0 gives
    // 0.
    double sum = A[0] * phi0;
    for (int j = 1; j <= 5; ++j) {
        sum += A[j] * std::sin(2 * j * phi0);
    }
    return K * sum;
}

}  // namespace

double CoordinateUtils::Deg2Rad(double Deg) { return Deg * kPi / 180; }

double CoordinateUtils::atanh(double x) { return 0.5 * std::log((1 + x) / (1 - x)); }

float CoordinateUtils::CalcDistance(float lon1, float lat1, float lon2, float lat2) {
    constexpr float k = 0.017453292f;
    const float phi1 = lat1 * k;
    const float phi2 = lat2 * k;
    const float dPhi = phi1 - phi2;
    const float dLambda = lon1 * k - lon2 * k;
    const float sinPhi = std::sin(dPhi / 2.0f);
    const float sinLambda = std::sin(dLambda / 2.0f);
    const float a = sinPhi * sinPhi + std::cos(phi1) * std::cos(phi2) * sinLambda * sinLambda;
    // Twice the radius, 2 * 6378137, since the arcsine in the haversine formula yields half the
    // central angle.
    return std::asin(std::sqrt(a)) * 12756274.0f;
}

float CoordinateUtils::CalcDirection(float lon1, float lat1, float lon2, float lat2, float heading) {
    const double phi1 = Deg2Rad(lat1);
    const double phi2 = Deg2Rad(lat2);
    const double dLambda = Deg2Rad(static_cast<double>(lon2) - lon1);
    const double east = std::sin(dLambda) * std::cos(phi2);
    const double north = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda);
    const double bearing = std::atan2(east, north);
    // atan2 gives -180 to 180, so one wrap is enough for headings from -180 to 360: bearing -90
    // with heading 300 gives -390, which becomes -30, to the left.
    float direction = static_cast<float>(bearing * 180.0 / kPi) - heading;
    if (direction > 180.0f) {
        direction -= 360.0f;
    } else if (direction < -180.0f) {
        direction += 360.0f;
    }
    return direction;
}

void CoordinateUtils::LonLat2XY(double Lon, double Lat, double Lon0, double Lat0, double& X, double& Y) {
    const double phi = Deg2Rad(Lat);
    const double dLambda = Lon * kPi / 180 - Lon0 * kPi / 180;
    // The tangent of the conformal latitude; the e term is what separates it from a plain sphere.
    const double t = std::sinh(atanh(std::sin(phi)) - e * atanh(e * std::sin(phi)));
    const double tbar = std::sqrt(1 + t * t);
    // atan covers only a positive cosine, so the point must lie within 90 degrees of longitude of
    // Lon0.
    const double xi = std::atan(t / std::cos(dLambda));
    const double eta = atanh(std::sin(dLambda) / tbar);
    double ySum = xi;
    double xSum = eta;
    for (int j = 1; j <= 5; ++j) {
        ySum += alpha[j] * std::sin(2 * j * xi) * std::cosh(2 * j * eta);
        xSum += alpha[j] * std::cos(2 * j * xi) * std::sinh(2 * j * eta);
    }
    Y = Abar * ySum - Sbar(Lat0);
    X = Abar * xSum;
}

void CoordinateUtils::XY2LonLat(double X, double Y, double Lon0, double Lat0, double& Lon, double& Lat) {
    const double xi = (Y + Sbar(Lat0)) / Abar;
    const double eta = X / Abar;
    // The sums use the unchanged xi and eta in every term, so the results build up in separate
    // variables.
    double xiPrime = xi;
    double etaPrime = eta;
    for (int j = 1; j <= 5; ++j) {
        xiPrime -= beta[j] * std::sin(2 * j * xi) * std::cosh(2 * j * eta);
        etaPrime -= beta[j] * std::cos(2 * j * xi) * std::sinh(2 * j * eta);
    }
    const double chi = std::asin(std::sin(xiPrime) / std::cosh(etaPrime));
    double lat = chi;
    for (int j = 1; j <= 6; ++j) {
        lat += delta[j] * std::sin(2 * j * chi);
    }
    Lat = lat * 180 / kPi;
    Lon = (Lon0 * kPi / 180 + std::atan(std::sinh(etaPrime) / std::cos(xiPrime))) * 180 / kPi;
}

}  // namespace QUVO_Base
