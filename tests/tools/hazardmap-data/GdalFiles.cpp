/*
 * Writes small vector layers and byte GeoTIFFs through GDAL for tests, reporting failures as
 * GoogleTest assertions instead of return values. A vector layer is built in a fixed order:
 * dataset, layer, fields taken from the first feature, then the features, because a feature is
 * laid out by the layer's field definitions. The dataset is flushed and closed when its unique
 * pointer goes out of scope, so a file is complete only once the writing method has returned.
 */
#include "GdalFiles.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

namespace {

// Registers the GDAL drivers on each call, which is harmless when repeated, so no test needs its
// own setup.
GDALDriver* Driver(const std::string& name) {
    GDALAllRegister();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(name.c_str());
    EXPECT_NE(driver, nullptr) << name;
    return driver;
}

void AddFields(OGRLayer& layer, const nlohmann::json& properties) {
    for (const auto& [name, value] : properties.items()) {
        OGRFieldDefn field(name.c_str(), value.is_number_integer() ? OFTInteger : OFTString);
        ASSERT_EQ(layer.CreateField(&field), OGRERR_NONE) << name;
    }
}

void AddFeature(OGRLayer& layer, const GdalFiles::Feature& feature) {
    OGRFeature added(layer.GetLayerDefn());
    for (const auto& [name, value] : feature.properties.items()) {
        if (value.is_number_integer()) {
            added.SetField(name.c_str(), value.get<int>());
        } else {
            added.SetField(name.c_str(), value.get<std::string>().c_str());
        }
    }
    if (!feature.wkt.empty()) {
        // createFromWkt allocates the geometry and SetGeometryDirectly passes its ownership to the
        // feature, so nothing is deleted here.
        OGRGeometry* geometry = nullptr;
        ASSERT_EQ(OGRGeometryFactory::createFromWkt(feature.wkt.c_str(), nullptr, &geometry), OGRERR_NONE)
            << feature.wkt;
        added.SetGeometryDirectly(geometry);
    }
    ASSERT_EQ(layer.CreateFeature(&added), OGRERR_NONE) << feature.wkt;
}

}  // namespace

void GdalFiles::WriteVector(const std::filesystem::path& path, const std::string& driver, int epsg,
                            OGRwkbGeometryType type, const std::vector<Feature>& features,
                            const std::string& layerName, const std::vector<std::string>& layerOptions) {
    std::filesystem::create_directories(path.parent_path());
    // Zero sizes, zero bands and GDT_Unknown are how GDAL creates a dataset for vectors only. When
    // the path exists, the driver argument plays no part.
    GDALDatasetUniquePtr dataset(
        std::filesystem::exists(path)
            ? GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE)
            : Driver(driver)->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    ASSERT_NE(dataset, nullptr) << path;
    OGRSpatialReference srs;
    if (epsg != 0) {
        srs.importFromEPSG(epsg);
        // EPSG:4326 officially puts latitude first; this setting keeps x as longitude and y as
        // latitude, as in the features' WKT.
        srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    }
    // The list borrows the characters of layerOptions and needs the closing null, by which GDAL
    // finds its end.
    std::vector<const char*> options;
    for (const auto& option : layerOptions) {
        options.push_back(option.c_str());
    }
    options.push_back(nullptr);
    OGRLayer* layer = dataset->CreateLayer(layerName.c_str(), epsg != 0 ? &srs : nullptr, type,
                                           const_cast<char**>(options.data()));
    ASSERT_NE(layer, nullptr) << path;
    if (!features.empty()) {
        AddFields(*layer, features.front().properties);
    }
    for (const auto& feature : features) {
        AddFeature(*layer, feature);
    }
}

void GdalFiles::WriteGeoTiff(const std::filesystem::path& path, int epsg, const std::array<double, 6>& geoTransform,
                             int width, int height, const std::vector<std::uint8_t>& values, int noData,
                             int bands) {
    std::filesystem::create_directories(path.parent_path());
    GDALDatasetUniquePtr dataset(Driver("GTiff")->Create(path.c_str(), width, height, bands, GDT_Byte, nullptr));
    ASSERT_NE(dataset, nullptr) << path;
    std::array<double, 6> transform = geoTransform;
    dataset->SetGeoTransform(transform.data());
    OGRSpatialReference srs;
    srs.importFromEPSG(epsg);
    dataset->SetSpatialRef(&srs);
    if (noData >= 0) {
        dataset->GetRasterBand(1)->SetNoDataValue(noData);
    }
    // RasterIO takes a non-const buffer even for writing, hence the copy. A null band list means
    // bands 1 to bands, and zero spacings mean tightly packed values: for 2 x 2 pixels and two
    // bands, values 0 to 3 fill band 1 and 4 to 7 band 2.
    std::vector<std::uint8_t> pixels = values;
    ASSERT_EQ(dataset->RasterIO(GF_Write, 0, 0, width, height, pixels.data(), width, height, GDT_Byte, bands, nullptr,
                                0, 0, 0),
              CE_None);
}
