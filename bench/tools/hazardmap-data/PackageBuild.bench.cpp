/*
 * Compares a full package build from a large synthetic Shapefile with a plain ogr2ogr conversion
 * of the same file. Both benchmarks ask for the Shapefile before their timed loop: the first call
 * generates it, and later calls, in later runs too, reuse it. The build leaves its seconds in a
 * shared variable, which the ogr2ogr benchmark divides by its own time, so the build has to run
 * first and in the same process.
 */
#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "tools/hazardmap-data/PackageBuilder.h"

namespace {

namespace fs = std::filesystem;
using QUVO_Base::DataTool::PackageBuilder;
using QUVO_Base::DataTool::ProjectFile;

constexpr int kPolygons = 100000;
constexpr int kVertices = 12;
const char* const kClasses[] = {"0-0.5m", "0.5-3m", "3-5m", "5-10m"};

// 100,000 star-shaped flood polygons of 12 vertices in plane-rectangular zone IX around its origin, as a
// municipality's GIS exports them: a Shapefile with its .prj, written once by GDAL and kept.
fs::path Shapefile() {
    const fs::path folder = fs::path(HAZARDMAP_BENCH_DATA_DIR) / "zone9-flood";
    const fs::path path = folder / "flood.shp";
    // An existing file is returned as it is, so a change to the counts, the seed or the shapes
    // takes effect only once the file has been deleted.
    if (fs::exists(path)) {
        return path;
    }
    fs::create_directories(folder);
    GDALAllRegister();
    GDALDatasetUniquePtr dataset(GetGDALDriverManager()->GetDriverByName("ESRI Shapefile")
                                     ->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    OGRSpatialReference zone;
    zone.importFromEPSG(6677);
    OGRLayer* layer = dataset->CreateLayer("flood", &zone, wkbPolygon, nullptr);
    OGRFieldDefn depth("depth", OFTString);
    layer->CreateField(&depth);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    // The root of 100,000 is cut to 316, so i % 316 - 158 runs from -158 to 157 and the centres
    // lie between -6320 and 6290 metres in x.
    const int perRow = static_cast<int>(std::sqrt(kPolygons));
    const double spacing = 40;  // metres: neighbours touch and overlap as flood zones do
    for (int i = 0; i < kPolygons; ++i) {
        const double cx = (i % perRow - perRow / 2) * spacing + unit(random) * 10;
        const double cy = (i / perRow - perRow / 2) * spacing + unit(random) * 10;
        OGRLinearRing ring;
        for (int v = 0; v < kVertices; ++v) {
            const double angle = 2 * M_PI * v / kVertices;
            // Radii from 12 to 27 at steadily rising angles keep a ring from crossing itself.
            const double radius = 12 + unit(random) * 15;
            ring.addPoint(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        }
        // Repeats the first point, so the 12 vertices are stored as 13 points.
        ring.closeRings();
        OGRPolygon polygon;
        polygon.addRing(&ring);
        OGRFeature feature(layer->GetLayerDefn());
        feature.SetField("depth", kClasses[i % 4]);
        feature.SetGeometry(&polygon);
        layer->CreateFeature(&feature);
    }
    // The dataset closes as it leaves scope here, which writes out what GDAL still holds before
    // the caller reads the file.
    return path;
}

// The categories come from the same array as the depth values in the Shapefile, so the two stay in
// step.
ProjectFile Project(const fs::path& shapefile) {
    nlohmann::json categories = nlohmann::json::array();
    for (const char* name : kClasses) {
        categories.push_back({{"match", name}, {"color", "FF000080"}, {"depth", 1}, {"texts", {{"English", name}}}});
    }
    const nlohmann::json root = {
        {"name", "main"},
        {"layers",
         {{{"id", 1}, {"kind", "flood"}, {"source", "flood.shp"}, {"categoryProperty", "depth"},
           {"categories", categories}}}}};
    return ProjectFile::Parse(root, shapefile.parent_path());
}

// Stays 0 until a build has finished, and the ratio is then 0 as well.
double ourSeconds = 0;

// hazardmap-data build: read, transform, validate, triangulate, write the database and zip the package.
void BM_BuildPackageFromZoneIXShapefile(benchmark::State& state) {
    const auto shapefile = Shapefile();
    const ProjectFile project = Project(shapefile);
    const fs::path out = fs::path(HAZARDMAP_BENCH_DATA_DIR) / "zone9-package";
    size_t items = 0;
    for (auto _ : state) {
        // The old package is cleared before the clock starts, so ourSeconds covers the build
        // alone.
        fs::remove_all(out);
        const auto start = std::chrono::steady_clock::now();
        items = PackageBuilder::Build(project, out, {}).report.layers.at(0).items;
        ourSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["polygons"] = static_cast<double>(items);
}

// The plain way of the same reading and transforming: ogr2ogr from the Shapefile to GeoJSON in longitude/latitude.
void BM_Ogr2ogrToGeoJson(benchmark::State& state) {
    const auto shapefile = Shapefile();
    const fs::path geojson = fs::path(HAZARDMAP_BENCH_DATA_DIR) / "zone9-flood.geojson";
    const std::string command =
        "ogr2ogr -f GeoJSON -t_srs EPSG:4326 '" + geojson.string() + "' '" + shapefile.string() + "'";
    double seconds = 0;
    for (auto _ : state) {
        fs::remove(geojson);
        const auto start = std::chrono::steady_clock::now();
        // The measured time includes starting the shell and the process; a non-zero status leaves
        // before the ratio is set.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ogr2ogr failed");
            return;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["build_over_ogr2ogr"] = ourSeconds / seconds;
}

}  // namespace

BENCHMARK(BM_BuildPackageFromZoneIXShapefile)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Ogr2ogrToGeoJson)->Unit(benchmark::kSecond)->Iterations(1);
