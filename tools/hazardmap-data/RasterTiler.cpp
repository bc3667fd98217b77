/*
 * Renders a georeferenced raster into PNG map tiles in Web Mercator. Render opens the raster once
 * through Rendering, asks it for the range of tiles at each zoom, and has the tiles made one by
 * one: an in-memory dataset is placed on the tile's square, the raster is warped into it, and its
 * samples become RGBA pixels. Bands are read either as colours or as one band of classes looked up
 * in a palette, a choice made in the constructor and followed by the later steps. Tiles without a
 * visible pixel produce no file. The returned map leads from a tile's name in the package to the
 * file on disk.
 */
#include "tools/hazardmap-data/RasterTiler.h"

#include <gdal_alg.h>
#include <gdalwarper.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/core/Exceptions.h"
#include "platform/engine/ImageCodec.h"
#include "platform/tilemap/TileMath.h"
#include "platform/tilemap/TileProvider.h"
#include "tools/hazardmap-data/GdalDataset.h"
#include "tools/hazardmap-data/PackageWriter.h"
#include "tools/hazardmap-data/VectorSource.h"

namespace QUVO_Base::DataTool {

namespace {

constexpr double mercatorHalf = 20037508.342789244;  // metres from the origin to the edge of the Web Mercator square

using Rgba = std::array<std::uint8_t, 4>;

// Both ends are inclusive. Rows count from the north, so minY is the northernmost one.
struct TileRange {
    int minX, maxX, minY, maxY;
};

Rgba ParseColor(const std::string& hex) {
    // Alpha starts at 255 for colours without a fourth pair: "FF8000" gives 255, 128, 0, 255, and
    // "FF800080" gives an alpha of 128. The digits must have been checked before, as stoi throws
    // on anything else.
    Rgba color{0, 0, 0, 255};
    for (size_t i = 0; i * 2 < hex.size() && i < 4; ++i) {
        color[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
    }
    return color;
}

// Everything the warp of one raster needs, set up once.
class Rendering {
  public:
    // Keeps a reference to the raster description, which must outlive this object. Problems with
    // georeferencing, reference system, palette or band are thrown here, before a tile is
    // rendered.
    Rendering(const ProjectFile::Raster& raster, const std::filesystem::path& path)
        : raster_(raster), dataset_(GdalDataset::Open(path, GDAL_OF_RASTER)), where_(path.filename().string()) {
        std::array<double, 6> transform{};
        if (dataset_->GetGeoTransform(transform.data()) != CE_None) {
            throw platform::FormatException(where_ + ": the raster is not georeferenced");
        }
        ResolveReferenceSystem();
        // A list of colours takes precedence over the number of bands: a raster with three bands
        // and "colors" is still read as classes from raster.band.
        colours_ = raster.colors.empty() && dataset_->GetRasterCount() >= 3;
        if (!colours_ && raster.colors.empty()) {
            throw platform::FormatException(where_ + ": a raster of classes needs \"colors\"");
        }
        // Band 0 gets through the project's parser, which allows any non-negative number, so the
        // lower limit is checked here as well.
        if (!colours_ && (raster.band < 1 || raster.band > dataset_->GetRasterCount())) {
            throw platform::FormatException(where_ + ": no band " + std::to_string(raster.band));
        }
        for (const auto& [value, color] : raster.colors) {
            palette_.emplace_back(value, ParseColor(color));
        }
        mercator_.importFromEPSG(3857);
    }

    // The tiles of a zoom that the raster's footprint meets.
    TileRange Range(int zoom) const {
        const OGRSpatialReference lonLat = VectorSource::LonLat();
        std::unique_ptr<OGRCoordinateTransformation> toLonLat(OGRCreateCoordinateTransformation(&srs_, &lonLat));
        std::array<double, 6> gt{};
        dataset_->GetGeoTransform(gt.data());
        // The second value may be smaller than the first, as rows usually run south: an origin of
        // 4000 with 100 rows of -10 gives 4000 and 3000. The min and max below put them in order.
        const double xs[] = {gt[0], gt[0] + gt[1] * dataset_->GetRasterXSize()};
        const double ys[] = {gt[3], gt[3] + gt[5] * dataset_->GetRasterYSize()};
        double west = 0, south = 0, east = 0, north = 0;
        // A straight edge can become a curve in longitude and latitude, so 21 extra points along
        // each edge are transformed, not just the corners.
        if (!toLonLat || !toLonLat->TransformBounds(std::min(xs[0], xs[1]), std::min(ys[0], ys[1]),
                                                    std::max(xs[0], xs[1]), std::max(ys[0], ys[1]), &west, &south,
                                                    &east, &north, 21)) {
            throw platform::FormatException(where_ + ": the raster's extent has no longitude and latitude");
        }
        const int last = platform::TileMath::TileCount(zoom) - 1;
        const auto tile = [&](double lon, double lat) {
            const glm::dvec2 at = platform::TileMath::LonLatToTile({lon, lat}, zoom);
            // Longitude 180 falls on the far edge of the map, one past the last column: at zoom 2
            // that is x = 4, which is clamped to 3.
            return glm::ivec2(std::clamp(static_cast<int>(std::floor(at.x)), 0, last), static_cast<int>(at.y));
        };
        const glm::ivec2 northWest = tile(west, north);
        const glm::ivec2 southEast = tile(east, south);
        return {northWest.x, southEast.x, northWest.y, southEast.y};
    }

    // The tile's pixels, or nothing when all of them stay clear.
    std::optional<platform::ImageCodec::Image> Tile(int zoom, int x, int y) {
        // The last band is the coverage written by the warp. Before it come red, green and blue,
        // or the single band of class values.
        const int bands = colours_ ? 4 : 2;
        GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
        // Float64 lets class values pass through without rounding, which the exact comparison in
        // Color needs.
        GDALDatasetUniquePtr tile(
            memory->Create("", RasterTiler::tileSize, RasterTiler::tileSize, bands, GDT_Float64, nullptr));
        // Metres per pixel: the full width of the square divided by the pixels of all tiles in a
        // row. At zoom 1 a tile spans half the square, so tile x = 1, y = 0 has its top left
        // corner at (0, mercatorHalf). The pixel height is negative because rows run south.
        const double resolution = 2 * mercatorHalf / (RasterTiler::tileSize * std::exp2(zoom));
        double transform[] = {-mercatorHalf + x * RasterTiler::tileSize * resolution, resolution, 0,
                              mercatorHalf - y * RasterTiler::tileSize * resolution, 0, -resolution};
        tile->SetGeoTransform(transform);
        tile->SetSpatialRef(&mercator_);
        Warp(*tile, bands);
        return Pixels(*tile, bands);
    }

  private:
    void ResolveReferenceSystem() {
        // The raster's own system wins; the project's "srs" is used only when the file has none.
        if (const OGRSpatialReference* own = dataset_->GetSpatialRef()) {
            srs_ = *own;
            // The geotransform gives x before y, whereas some systems, such as EPSG:4326,
            // officially put latitude first. Without this the axes would be swapped in Range.
            srs_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        } else if (!raster_.srs.empty()) {
            srs_ = VectorSource::ParseReferenceSystem(raster_.srs, where_);
        } else {
            throw platform::FormatException(where_ + ": the raster names no reference system: give it as \"srs\"");
        }
        char* wkt = nullptr;
        srs_.exportToWkt(&wkt);
        srsWkt_ = wkt;
        // GDAL allocated this text, so it has to be released with GDAL's own function.
        CPLFree(wkt);
    }

    void Warp(GDALDataset& tile, int bands) {
        GDALWarpOptions* options = GDALCreateWarpOptions();
        options->hSrcDS = dataset_.get();
        options->hDstDS = &tile;
        // Class values must not be blended: averaging neighbours 1 and 3 would give 2, a different
        // class.
        options->eResampleAlg = GRA_NearestNeighbour;
        options->nBandCount = bands - 1;
        // GDALDestroyWarpOptions frees these arrays, so they have to come from CPLMalloc and not
        // from new. The coverage band is left out of the count.
        options->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int) * (bands - 1)));
        options->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int) * (bands - 1)));
        for (int band = 0; band < bands - 1; ++band) {
            options->panSrcBands[band] = colours_ ? band + 1 : raster_.band;
            options->panDstBands[band] = band + 1;
        }
        // The warp marks the pixels it reached here. A source alpha of 0 means that there is no
        // such band.
        options->nDstAlphaBand = bands;
        options->nSrcAlphaBand = colours_ && dataset_->GetRasterCount() >= 4 ? 4 : 0;
        int hasNoData = 0;
        const double noData = dataset_->GetRasterBand(options->panSrcBands[0])->GetNoDataValue(&hasNoData);
        if (hasNoData != 0 && !colours_) {
            // One value is enough since classes use a single source band. Pixels holding it get no
            // coverage and stay clear, even if the palette lists that value.
            options->padfSrcNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
            options->padfSrcNoDataReal[0] = noData;
        }
        // Starts the bands at zero, so pixels outside the raster keep a coverage of 0 and are
        // skipped in Pixels.
        options->papszWarpOptions = CSLSetNameValue(options->papszWarpOptions, "INIT_DEST", "0");
        // Passes on the system resolved earlier, which is what makes a raster work whose system
        // comes from the project.
        const std::string sourceSrs = "SRC_SRS=" + srsWkt_;
        const char* transformerOptions[] = {sourceSrs.c_str(), nullptr};
        options->pTransformerArg =
            GDALCreateGenImgProjTransformer2(dataset_.get(), &tile, const_cast<char**>(transformerOptions));
        options->pfnTransformer = GDALGenImgProjTransform;
        GDALWarpOperation operation;
        const bool warped = options->pTransformerArg != nullptr && operation.Initialize(options) == CE_None &&
                            operation.ChunkAndWarpImage(0, 0, RasterTiler::tileSize, RasterTiler::tileSize) == CE_None;
        // The warp options do not own the transformer, so it is released separately. Both are
        // released before the throw below, so a failed warp leaks neither.
        if (options->pTransformerArg != nullptr) {
            GDALDestroyGenImgProjTransformer(options->pTransformerArg);
        }
        GDALDestroyWarpOptions(options);
        if (!warped) {
            throw platform::FormatException(where_ + ": cannot warp into tiles: " + CPLGetLastErrorMsg());
        }
    }

    std::optional<platform::ImageCodec::Image> Pixels(GDALDataset& tile, int bands) const {
        constexpr int size = RasterTiler::tileSize;
        std::vector<double> values(static_cast<size_t>(size * size * bands));
        // The spacings interleave the samples by pixel. With two bands, values[0] and values[1]
        // are the class and coverage of the first pixel, and values[2] starts the second.
        if (tile.RasterIO(GF_Read, 0, 0, size, size, values.data(), size, size, GDT_Float64, bands, nullptr,
                          sizeof(double) * bands, sizeof(double) * bands * size, sizeof(double)) != CE_None) {
            throw platform::FormatException(where_ + ": cannot read a warped tile");
        }
        platform::ImageCodec::Image image{size, size, std::vector<std::uint8_t>(size * size * 4, 0)};
        bool painted = false;
        for (size_t pixel = 0; pixel < static_cast<size_t>(size * size); ++pixel) {
            const double* sample = &values[pixel * bands];
            if (sample[bands - 1] <= 0) {
                continue;
            }
            const auto color = Color(sample);
            // A colour with zero alpha counts as clear, so a class mapped to RRGGBB00 doesn't
            // cause a tile to be written.
            if (color && (*color)[3] > 0) {
                std::copy(color->begin(), color->end(), image.rgba.begin() + static_cast<std::ptrdiff_t>(pixel * 4));
                painted = true;
            }
        }
        return painted ? std::optional(std::move(image)) : std::nullopt;
    }

    std::optional<Rgba> Color(const double* sample) const {
        if (colours_) {
            // Clamping comes first because converting a double outside the range of a byte is
            // undefined. Fractions are cut off: 254.9 becomes 254.
            const auto byte = [](double value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0)); };
            return Rgba{byte(sample[0]), byte(sample[1]), byte(sample[2]), byte(sample[3])};
        }
        for (const auto& [value, color] : palette_) {
            // The first entry with this exact value wins; values that are not listed stay clear.
            if (sample[0] == value) {
                return color;
            }
        }
        return std::nullopt;
    }

    const ProjectFile::Raster& raster_;
    GDALDatasetUniquePtr dataset_;
    std::string where_;
    OGRSpatialReference srs_;
    OGRSpatialReference mercator_;
    std::string srsWkt_;
    bool colours_ = false;
    std::vector<std::pair<double, Rgba>> palette_;
};

}  // namespace

std::map<std::string, std::filesystem::path> RasterTiler::Render(const ProjectFile::Raster& raster,
                                                                 const std::filesystem::path& projectFolder,
                                                                 const std::filesystem::path& outFolder) {
    // Tile names are made from this url and joined to outFolder, so it is checked before the
    // raster is opened or a file written.
    if (!PackageWriter::IsSafeEntryName(raster.url)) {
        throw platform::FormatException("raster: \"" + raster.url + "\" is not a relative path inside the package");
    }
    Rendering rendering(raster, projectFolder / raster.source);
    std::map<std::string, std::filesystem::path> tiles;
    for (int zoom = raster.minZoom; zoom <= raster.maxZoom; ++zoom) {
        const TileRange range = rendering.Range(zoom);
        for (int x = range.minX; x <= range.maxX; ++x) {
            for (int y = range.minY; y <= range.maxY; ++y) {
                const auto image = rendering.Tile(zoom, x, y);
                if (!image) {
                    // Clear tiles are missing from both the folder and the map.
                    continue;
                }
                const std::string name = platform::TileProvider::FormatUrl(raster.url, zoom, x, y);
                const auto path = outFolder / name;
                // The url may put zoom and column into folder names, so the parent can change from
                // tile to tile. Folders that exist already are no error.
                std::filesystem::create_directories(path.parent_path());
                if (!platform::ImageCodec::WritePng(path.string(), *image)) {
                    // Stops the whole rendering. Tiles written before it remain in outFolder, and
                    // cleaning up is left to the caller.
                    throw platform::IOException("cannot write the tile " + path.string());
                }
                tiles[name] = path;
            }
        }
    }
    return tiles;
}

}  // namespace QUVO_Base::DataTool
