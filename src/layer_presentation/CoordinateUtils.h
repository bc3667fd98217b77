#pragma once

namespace QUVO_Base {

// Distances on the sphere in single precision, and the exact Gauss-Krüger (transverse Mercator) conversions between
// longitude/latitude and plane rectangular metres (X east, Y north) about an origin, on the GRS80 ellipsoid.
class CoordinateUtils {
  public:
    static constexpr double daa = 6378137.0;
    static constexpr double dF = 298.257222101;
    static constexpr double dM0 = 0.9999;

    static double Deg2Rad(double Deg);
    static double atanh(double x);
    // Metres between two points given longitude first, haversine on a sphere of radius 6378137 m.
    static float CalcDistance(float lon1, float lat1, float lon2, float lat2);
    // Degrees clockwise from the heading to the second point, seen from the first: the initial great-circle
    // bearing, which takes the latitude into account, less the heading, wrapped once into -180 ... 180.
    static float CalcDirection(float lon1, float lat1, float lon2, float lat2, float heading);
    static void LonLat2XY(double Lon, double Lat, double Lon0, double Lat0, double& X, double& Y);
    static void XY2LonLat(double X, double Y, double Lon0, double Lat0, double& Lon, double& Lat);
};

}  // namespace QUVO_Base
