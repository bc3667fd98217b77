/*
 * Times a hazard map package build against GDAL's own translation of the same input. A Shapefile
 * of generated polygons is written on the first run and reused afterwards, and a one-layer project
 * is made that refers to it. Each iteration clears both outputs, then times the build and the
 * translation one after the other. The counters report the mean seconds of both and their ratio.
 */
#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <gdal_utils.h>
#include <ogrsf_frmts.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "tools/hazardmap-data/PackageBuilder.h"

namespace {

namespace fs = std::filesystem;
using QUVO_Base::DataTool::PackageBuilder;
using QUVO_Base::DataTool::ProjectFile;

constexpr int kPolygons = 100000;
constexpr int kVertices = 12;
// Used both as the depth values written to the Shapefile and as the match texts of the project's
// categories, so the two stay in step.
const char* const kClasses[] = {"0-0.5m", "0.5-3m", "3-5m", "5-10m"};

// 100,000 star-shaped flood polygons of 12 vertices in plane-rectangular zone IX around its origin, as a
// municipality's GIS exports them: a Shapefile with its .prj, written once by GDAL and kept.
fs::path Shapefile() {
    const fs::path folder = fs::path(HAZARDMAP_BENCH_DATA_DIR) / "zone9-flood";
    const fs::path path = folder / "flood.shp";
    // An existing file is returned as it is, so a change to the constants or the shapes below
    // shows only after the file is deleted.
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
    // The fixed seed repeats the same random sequence whenever the file has to be written anew.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    // The root of 100,000 cut to an integer gives 316 columns; 316 full rows hold 99,856 polygons
    // and a last row the other 144. Polygon 0 starts at (0 - 158) * 40 = -6320 metres on both
    // axes, plus up to 10 of jitter.
    const int perRow = static_cast<int>(std::sqrt(kPolygons));
    const double spacing = 40;  // metres: neighbours touch and overlap as flood zones do
    for (int i = 0; i < kPolygons; ++i) {
        const double cx = (i % perRow - perRow / 2) * spacing + unit(random) * 10;
        const double cy = (i / perRow - perRow / 2) * spacing + unit(random) * 10;
        OGRLinearRing ring;
        for (int v = 0; v < kVertices; ++v) {
            const double angle = 2 * M_PI * v / kVertices;
            // Radii run from 12 to 27 metres while the angle only grows, so the outline never
            // crosses itself, however uneven it is.
            const double radius = 12 + unit(random) * 15;
            ring.addPoint(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        }
        // Repeats the first point at the end, so 12 corners are stored as 13 points.
        ring.closeRings();
        OGRPolygon polygon;
        // addRing and SetGeometry both copy, which lets the ring and the polygon live on the stack
        // for one pass.
        polygon.addRing(&ring);
        OGRFeature feature(layer->GetLayerDefn());
        feature.SetField("depth", kClasses[i % 4]);
        feature.SetGeometry(&polygon);
        if (layer->CreateFeature(&feature) != OGRERR_NONE) {
            throw std::runtime_error("GDAL cannot write " + path.string());
        }
    }
    return path;
}

ProjectFile Project(const fs::path& shapefile) {
    nlohmann::json categories = nlohmann::json::array();
    for (const char* name : kClasses) {
        categories.push_back({{"match", name}, {"color", "FF000080"}, {"depth", 1}, {"texts", {{"English", name}}}});
    }
    // The doubled braces make "layers" an array holding one object; with one pair fewer it would
    // be the object itself.
    const nlohmann::json root = {
        {"name", "main"},
        {"layers",
         {{{"id", 1}, {"kind", "flood"}, {"source", "flood.shp"}, {"categoryProperty", "depth"},
           {"categories", categories}}}}};
    return ProjectFile::Parse(root, shapefile.parent_path());
}

// An exception from the work passes straight through, and no time is returned for it.
double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The plain way of the same reading, transforming and writing: GDAL's own translation (the library behind ogr2ogr)
// from the Shapefile to a GeoPackage (SQLite with an R*Tree) in longitude/latitude, in this process.
void TranslateToGeoPackage(const fs::path& shapefile, const fs::path& geopackage) {
    GDALDatasetUniquePtr source(GDALDataset::Open(shapefile.c_str(), GDAL_OF_VECTOR));
    if (!source) {
        throw std::runtime_error("GDAL cannot open " + shapefile.string());
    }
    const char* const arguments[] = {"-f", "GPKG", "-t_srs", "EPSG:4326", nullptr};
    GDALVectorTranslateOptions* options = GDALVectorTranslateOptionsNew(const_cast<char**>(arguments), nullptr);
    GDALDatasetH handle = source.get();
    int failed = 0;
    GDALDatasetH target = GDALVectorTranslate(geopackage.c_str(), nullptr, 1, &handle, options, &failed);
    // Freed before the result is checked, so the failure path releases the options too.
    GDALVectorTranslateOptionsFree(options);
    if (target == nullptr || failed != 0) {
        throw std::runtime_error("GDAL cannot translate " + shapefile.string());
    }
    // Closing writes out what GDAL still holds, so this belongs to the translation's measured
    // time.
    GDALClose(target);
}

// hazardmap-data build (read, transform, validate, triangulate, write the database and zip the package) beside
// GDAL translating the same Shapefile into a GeoPackage, each iteration, so the ratio is of one run.
void BM_BuildPackageBesideGdalTranslate(benchmark::State& state) {
    // Needed here as well, because Shapefile() returns before registering the drivers when its
    // file already exists.
    GDALAllRegister();
    const auto shapefile = Shapefile();
    const ProjectFile project = Project(shapefile);
    const fs::path out = fs::path(HAZARDMAP_BENCH_DATA_DIR) / "zone9-package";
    const fs::path geopackage = fs::path(HAZARDMAP_BENCH_DATA_DIR) / "zone9-flood.gpkg";
    size_t items = 0;
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        // Old outputs are removed outside the timed calls, so deleting them counts for neither
        // side.
        fs::remove_all(out);
        fs::remove(geopackage);
        try {
            ours += SecondsOf([&] { items = PackageBuilder::Build(project, out, {}).report.layers.at(0).items; });
            plain += SecondsOf([&] { TranslateToGeoPackage(shapefile, geopackage); });
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.counters["polygons"] = static_cast<double>(items);
    state.counters["build_s"] = ours / static_cast<double>(state.iterations());
    state.counters["gdal_translate_s"] = plain / static_cast<double>(state.iterations());
    state.counters["build_over_gdal_translate"] = ours / plain;
}

}  // namespace

BENCHMARK(BM_BuildPackageBesideGdalTranslate)->Unit(benchmark::kSecond)->Iterations(3);
