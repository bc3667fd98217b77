#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace QUVO_Base::DataTool {

// A deployment's description of one hazard database package (JSON):
//   name      "main" or the layer id of an external package; the package is NAME.zip holding NAME.db
//   files     files or folders (relative to the project file) shipped in the package at the same paths
//   layers    [{ id, kind: "area" | "flood" | "icon", source: any vector file GDAL reads, layer: its layer name,
//                srs: the source's reference system when the file has none, openOptions: ["KEY=VALUE"],
//                categoryProperty, categories: [{ match, color, depth, texts, icon, selIcon, page }], legend,
//                customData, tiles: { url, zoom, alpha },
//                raster: { source, url, minZoom, maxZoom, alpha, band, srs, colors: [{ value, color }] },
//                meta: { source, date, version }, titleProperty, infosProperty (icon layers),
//                subLayers: [{ id, categoryProperty, categories, legend, customData, tiles, raster }] }]
// A feature's category is the position of the first category whose "match" equals the feature's property.
// A layer with a raster needs no source: its overlay tiles are rendered from the raster, and its tile row follows.
// Loading checks the structure and throws platform::FormatException naming the offending entry.
class ProjectFile {
  public:
    // Values of the hz_type column.
    enum class Kind { Icon = 0, Area = 1, FloodDepthArea = 2 };

    struct Category {
        nlohmann::json match;
        std::string color;          // RRGGBB or RRGGBBAA, area and flood layers
        double depth = 0;           // flood layers
        nlohmann::json texts;       // language name -> depth-range text (flood), or the category's name (area, optional)
        std::string icon, selIcon;  // icon layers, not their sub-layers
        std::string page;           // icon layers: the information page of the category
    };

    struct Tiles {
        std::string url;  // relative, with {zoom}, {x} and {y}
        int zoom = 0;
        double alpha = 1;
    };

    // A raster hazard map rendered into the layer's overlay tiles, zooms minZoom to maxZoom.
    struct Raster {
        std::string source;
        std::string url;  // as Tiles::url
        int minZoom = 0;
        int maxZoom = 0;
        double alpha = 1;
        int band = 1;     // the band of classes; a raster of 3 or 4 bands is taken as RGB(A) colours instead
        std::string srs;  // when the raster has none
        std::vector<std::pair<double, std::string>> colors;  // pixel value -> RRGGBB(AA); other values stay clear
    };

    // What the database tells about a layer's data; empty fields are filled from the source file.
    struct Meta {
        std::string source, date, version;
    };

    static constexpr int maxTileZoom = 20;  // the map's largest zoom

    struct Layer {
        int id = 0;
        Kind kind = Kind::Area;  // a sub-layer has its parent's kind
        std::string source;      // empty for a layer drawn from its raster alone
        std::string sourceLayer;
        std::string srs;
        std::vector<std::string> openOptions;
        std::optional<Raster> raster;
        Meta meta;
        std::string categoryProperty;
        std::vector<Category> categories;
        std::string legend;
        std::string customData;
        std::optional<Tiles> tiles;
        std::string titleProperty;
        std::string infosProperty;
        std::vector<Layer> subLayers;
    };

    static constexpr const char* languageNames[] = {"English", "Chinese", "Korean", "Japanese"};

    std::filesystem::path folder;  // relative paths of the project resolve against it
    std::string name;
    std::vector<std::string> files;
    std::vector<Layer> layers;

    static ProjectFile Load(const std::filesystem::path& path);
    static ProjectFile Parse(const nlohmann::json& root, const std::filesystem::path& folder);

    // Texts per language: a non-empty object whose keys are the app's language names and whose values are texts.
    static void CheckLanguageTexts(const nlohmann::json& texts, const std::string& where);

    // The category of a property value, or nothing.
    static std::optional<int> CategoryOf(const Layer& layer, const nlohmann::json& value);
};

}  // namespace QUVO_Base::DataTool
