#include "hazard_data/SyntheticHazardDb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <random>

#include "hazard_data/HazardTestDb.h"

namespace hazardbench {

namespace {

// Interleaves the bits of two cell numbers: rows written in this order keep neighbours on neighbouring pages, as
// data written from a spatially sorted source does.
std::uint32_t Morton(std::uint32_t x, std::uint32_t y) {
    std::uint32_t code = 0;
    for (int bit = 0; bit < 16; ++bit) {
        code |= ((x >> bit) & 1u) << (2 * bit) | ((y >> bit) & 1u) << (2 * bit + 1);
    }
    return code;
}

struct Centre {
    double lon, lat;
    std::uint32_t order;
};

void Fill(const std::string& path, int polygons, double side) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> position(-side / 2, side / 2);
    std::vector<Centre> centres(polygons);
    for (auto& centre : centres) {
        centre.lon = position(random);
        centre.lat = position(random);
        const auto cell = [&](double v) { return static_cast<std::uint32_t>((v / side + 0.5) * 1023.0); };
        centre.order = Morton(cell(centre.lon), cell(centre.lat));
    }
    std::sort(centres.begin(), centres.end(), [](const Centre& a, const Centre& b) { return a.order < b.order; });

    hazardtest::HazardTestDb db(path);
    db.Exec("BEGIN");
    // Radii of 20 m to 110 m, about what a flood zone cell or a building block covers.
    std::uniform_real_distribution<double> radius(0.0002, 0.001);
    std::uniform_int_distribution<int> corners(6, 24);
    for (int i = 0; i < polygons; ++i) {
        const double lon = SyntheticHazardDb::kCentreLon + centres[i].lon;
        const double lat = SyntheticHazardDb::kCentreLat + centres[i].lat;
        const double r = radius(random);
        const int n = corners(random);
        std::vector<hazardtest::HazardTestDb::LonLat> vertices;
        std::vector<std::int32_t> indices;
        for (int k = 0; k < n; ++k) {
            const double angle = 2 * std::numbers::pi * k / n;
            vertices.emplace_back(lon + r * std::cos(angle), lat + r * std::sin(angle));
            if (k >= 2) {
                indices.insert(indices.end(), {0, k - 1, k});
            }
        }
        db.AddPolygon(SyntheticHazardDb::kLayerId, i % 8, vertices, indices);
    }
    db.AddPolyAttr(SyntheticHazardDb::kLayerId, "ff0000/ff8000/ffff00/80ff00/00ff00/00ff80/00ffff/0080ff", "");
    db.SetType(SyntheticHazardDb::kLayerId, 1);
    db.Exec("COMMIT");
}

}  // namespace

std::string SyntheticHazardDb::Ensure(int polygons, double side) {
    namespace fs = std::filesystem;
    const fs::path dir = HAZARDMAP_BENCH_DATA_DIR;
    const fs::path file = dir / ("synthetic-sorted-" + std::to_string(polygons) + "-" + std::to_string(side) + ".db");
    if (!fs::exists(file)) {
        fs::create_directories(dir);
        const fs::path partial = file.string() + ".partial";
        fs::remove(partial);
        Fill(partial.string(), polygons, side);
        fs::rename(partial, file);
    }
    return file.string();
}

}  // namespace hazardbench
