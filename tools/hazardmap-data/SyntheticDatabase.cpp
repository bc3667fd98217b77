/*
 * Fills a new hazard database with random polygons and points around a fixed centre. Write checks
 * the options, has the content written to a working file and renames that file once it is
 * complete. The content starts with layer attributes, followed by polygons and then points, each
 * with a random share of sub-layer entries. All random values come from one engine seeded from the
 * options, so an added or removed draw changes everything drawn after it.
 */
#include "tools/hazardmap-data/SyntheticDatabase.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>

#include "platform/core/Exceptions.h"
#include "tools/hazardmap-data/HazardDatabaseWriter.h"

namespace QUVO_Base::DataTool {

namespace {

// These counts bound both the attribute loops and the random picks, so each category picked for a
// flood polygon or its sub-layer has its attributes.
constexpr int floodCategories = 16;
constexpr int subCategories = 4;
constexpr int iconCategories = 3;
constexpr double kmPerDegreeLat = 111.32;
constexpr const char* sampleNote = "Synthetic test data, not real hazard information.";

class Generator {
  public:
    // With 10000 polygons at a density of 100 the square is sqrt(10000 / 100) = 10 km wide and a
    // cell is sqrt(1 / 100) = 0.1 km. At least one polygon is assumed, so the points still get a
    // square when there are none. A degree of longitude shrinks with the cosine of the latitude,
    // to about 90 km here.
    Generator(const SyntheticDatabase::Options& options)
        : random_(options.seed),
          sideKm_(std::sqrt(static_cast<double>(std::max(1LL, options.polygons)) / options.density)),
          cellKm_(std::sqrt(1.0 / options.density)),
          kmPerDegreeLon_(kmPerDegreeLat * std::cos(SyntheticDatabase::centerLat * std::numbers::pi / 180)) {}

    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    // The distribution includes both ends, so this gives 0 to count - 1; count must be at least 1.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    // A position in the square, in degrees.
    std::pair<double, double> Position() {
        // Up to half a side each way: a 10 km square reaches 5 km, or about 0.045 degrees of
        // latitude, north and south of the centre.
        return {SyntheticDatabase::centerLon + Uniform(-0.5, 0.5) * sideKm_ / kmPerDegreeLon_,
                SyntheticDatabase::centerLat + Uniform(-0.5, 0.5) * sideKm_ / kmPerDegreeLat};
    }

    // A polygon that is star-shaped around its centre, so a fan from the centre triangulates it.
    PolygonMesh Polygon() {
        const auto [lon, lat] = Position();
        const double radiusKm = cellKm_ * Uniform(0.3, 1.0);
        // Gives 5 to 24 corners.
        const int corners = 5 + Pick(20);
        std::vector<double> angles(corners);
        for (double& angle : angles) {
            angle = Uniform(0, 2 * std::numbers::pi);
        }
        // Corners in order of angle form a ring that goes once around the centre; unsorted, its
        // edges would cross.
        std::sort(angles.begin(), angles.end());
        PolygonMesh mesh;
        // The centre is vertex 0 and the corners follow as 1 to corners, which the fan's indices
        // rely on.
        mesh.lonLat = {lon, lat};
        for (const double angle : angles) {
            const double r = radiusKm * Uniform(0.6, 1.0);
            mesh.lonLat.push_back(lon + r * std::cos(angle) / kmPerDegreeLon_);
            mesh.lonLat.push_back(lat + r * std::sin(angle) / kmPerDegreeLat);
        }
        for (int i = 1; i <= corners; ++i) {
            // The modulo closes the ring: with 5 corners, i = 4 gives {0, 4, 5} and i = 5 gives
            // {0, 5, 1}.
            mesh.indices.insert(mesh.indices.end(), {0, i, i % corners + 1});
        }
        mesh.UpdateBounds();
        return mesh;
    }

  private:
    std::mt19937_64 random_;
    double sideKm_;
    double cellKm_;
    double kmPerDegreeLon_;
};

std::string Colors(int count) {
    std::string colors;
    for (int i = 0; i < count; ++i) {
        char color[16];
        // Each channel stays within 0 to 255 and so takes two digits. Colors(2) gives
        // 00FF0080/35E06180.
        std::snprintf(color, sizeof color, "%02X%02X%02X80", (i * 53) % 256, 255 - (i * 31) % 256, (i * 97) % 256);
        colors += (i == 0 ? "" : "/") + std::string(color);
    }
    return colors;
}

// The text goes into the JSON unescaped, so it must hold no quotes, backslashes or control
// characters; sampleNote has none.
std::string Texts(const std::string& text) {
    return R"({"English":")" + text + R"(","Chinese":")" + text + R"(","Korean":")" + text + R"(","Japanese":")" +
           text + R"("})";
}

void WriteAttributes(HazardDatabaseWriter& writer) {
    writer.SetHazardType(SyntheticDatabase::floodLayerId, 2);
    writer.SetHazardType(SyntheticDatabase::iconLayerId, 0);
    writer.SetSubLayer(SyntheticDatabase::floodLayerId, SyntheticDatabase::floodSubLayerId);
    writer.SetSubLayer(SyntheticDatabase::iconLayerId, SyntheticDatabase::iconSubLayerId);
    writer.SetPolygonLayerAttribute(SyntheticDatabase::floodLayerId, Colors(floodCategories), "", sampleNote);
    writer.SetPolygonLayerAttribute(SyntheticDatabase::floodSubLayerId, Colors(subCategories), "", sampleNote);
    for (int c = 0; c < floodCategories; ++c) {
        // Runs from 0.5 for category 0 to 8.0 for category 15; the sub-layer below covers 2.0 to
        // 8.0 in four steps.
        writer.AddFdInfo(SyntheticDatabase::floodLayerId, c, 0.5 * (c + 1), Texts(sampleNote));
    }
    for (int c = 0; c < subCategories; ++c) {
        writer.AddFdInfo(SyntheticDatabase::floodSubLayerId, c, 2.0 * (c + 1), Texts(sampleNote));
    }
    for (int c = 0; c < iconCategories; ++c) {
        writer.AddPointLayerAttribute(SyntheticDatabase::iconLayerId, c, "", "", "");
    }
}

}  // namespace

void SyntheticDatabase::Write(const std::string& path, const Options& options) {
    // Written as a negated comparison so that NaN is refused as well; infinity needs the separate
    // test.
    if (options.polygons < 0 || options.polygons > INT32_MAX || !(options.density > 0) ||
        !std::isfinite(options.density)) {
        throw platform::ArgumentException("synth needs 0 to 2147483647 polygons and a positive density");
    }
    if (std::filesystem::exists(path)) {
        throw platform::IOException("will not overwrite an existing database: " + path);
    }
    // Written under a working name, so an interrupted run leaves no database that looks complete.
    const std::string part = path + ".part";
    // Clears what an interrupted run may have left; a missing file is no error.
    std::filesystem::remove(part);
    try {
        WritePolygonsAndPoints(part, options);
    } catch (...) {
        std::error_code ignored;
        // The error_code overload does not throw for a failed removal, so the original exception
        // is the one rethrown. The writer has already been destroyed by unwinding.
        std::filesystem::remove(part, ignored);
        // SQLite keeps its rollback journal beside the database under this suffix.
        std::filesystem::remove(part + "-journal", ignored);
        throw;
    }
    // Reached only when everything was written, and after the writer went out of scope.
    std::filesystem::rename(part, path);
}

void SyntheticDatabase::WritePolygonsAndPoints(const std::string& path, const Options& options) {
    HazardDatabaseWriter writer(path);
    WriteAttributes(writer);
    Generator generator(options);
    for (long long i = 0; i < options.polygons; ++i) {
        const long long polyId = writer.AddPolygon(floodLayerId, generator.Pick(floodCategories), generator.Polygon());
        if (generator.Pick(3) == 0) {
            // Uses the id AddPolygon returned, so the parent has to be added first; about one
            // polygon in three gets an entry.
            writer.AddPolygonSub(polyId, floodSubLayerId, generator.Pick(subCategories));
        }
    }
    // 500 polygons would give 5 points and are raised to 10; 10000 give 100.
    const long long points = std::max(10LL, options.polygons / 100);
    for (long long i = 0; i < points; ++i) {
        const auto [lon, lat] = generator.Position();
        const long long pntId = writer.AddPoint(iconLayerId, generator.Pick(iconCategories), lon, lat,
                                                "Synthetic shelter " + std::to_string(i + 1), Texts(sampleNote));
        if (generator.Pick(2) == 0) {
            writer.AddPointSub(pntId, iconSubLayerId, generator.Pick(iconCategories));
        }
    }
    // Comes after the last row; an exception before it skips it, and Write then deletes the
    // working file.
    writer.Commit();
}

}  // namespace QUVO_Base::DataTool
