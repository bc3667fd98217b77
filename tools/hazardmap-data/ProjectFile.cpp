/*
 * Reads a project description from JSON into a ProjectFile and refuses it with an exception at the
 * first entry that breaks a rule. Load parses the text and hands the tree to Parse, which sends
 * the top-level entries through ParseLayer; that calls itself once more for sub-layers, passing
 * the parent's kind down. The small readers above it fetch one value by key and check its type.
 * They carry a "where" string that grows along the way, such as "layers[2].categories[0]", so the
 * message names the place. Layer ids are compared last, once the layers and their sub-layers are
 * known.
 */
#include "tools/hazardmap-data/ProjectFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>

#include "platform/core/Exceptions.h"

namespace QUVO_Base::DataTool {

namespace {

using nlohmann::json;

// Being [[noreturn]] lets ParseKind end in a call to this without a return statement after it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw platform::FormatException("project: " + where + ": " + what);
}

// The result refers into the caller's JSON tree, so it must not outlive that tree. The type of the
// value is left to the caller; a category's "match" may therefore be a number, a text or another
// JSON value.
const json& Require(const json& object, const char* key, const std::string& where) {
    if (!object.is_object() || !object.contains(key)) {
        Fail(where, std::string("missing \"") + key + "\"");
    }
    return object.at(key);
}

std::string Text(const json& object, const char* key, const std::string& where, bool required) {
    // Leaving out an optional key gives an empty text, so callers can't tell it from a key set to
    // "". A key that is present must still hold a text, even when it is optional.
    if (!object.contains(key) && !required) {
        return "";
    }
    const json& value = Require(object, key, where);
    if (!value.is_string()) {
        Fail(where, std::string("\"") + key + "\" is not a text");
    }
    return value.get<std::string>();
}

double Number(const json& object, const char* key, const std::string& where) {
    const json& value = Require(object, key, where);
    if (!value.is_number()) {
        Fail(where, std::string("\"") + key + "\" is not a number");
    }
    return value.get<double>();
}

int Integer(const json& object, const char* key, const std::string& where) {
    const json& value = Require(object, key, where);
    // The range is tested on the wide type before narrowing to int. An unsigned number beyond the
    // signed 64-bit range turns negative in the conversion and is refused by the first comparison.
    // A value written as 5.0 is a floating-point number in JSON terms and is refused too.
    if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > INT32_MAX) {
        Fail(where, std::string("\"") + key + "\" is not a non-negative 32-bit integer");
    }
    return value.get<int>();
}

// Returns the digits without the leading "#": "#FF8000" and "FF8000" both give "FF8000".
// RasterTiler's ParseColor reads pairs of hex digits and relies on this check having passed.
std::string Color(const json& category, const std::string& where) {
    std::string color = Text(category, "color", where, true);
    if (color.starts_with("#")) {
        color.erase(0, 1);
    }
    const bool hex = std::all_of(color.begin(), color.end(), [](unsigned char c) { return std::isxdigit(c); });
    // The length test also catches the empty text, for which all_of is true.
    if (!hex || (color.size() != 6 && color.size() != 8)) {
        Fail(where, "\"color\" is not RRGGBB or RRGGBBAA: \"" + color + "\"");
    }
    return color;
}

// The prefix is added by hand because CheckLanguageTexts is public and throws by itself instead of
// going through Fail.
json LanguageTexts(const json& object, const char* key, const std::string& where) {
    const json& texts = Require(object, key, where);
    ProjectFile::CheckLanguageTexts(texts, "project: " + where);
    return texts;
}

// Sub-layers of icon layers select points only: the app draws them with the parent's icons.
ProjectFile::Category ParseCategory(const json& entry, ProjectFile::Kind kind, bool subLayer,
                                    const std::string& where) {
    // Which keys are read depends on the kind, and the fields of other kinds keep their defaults.
    // Keys that do not belong to the kind are ignored, not refused.
    ProjectFile::Category category;
    category.match = Require(entry, "match", where);
    if (kind == ProjectFile::Kind::Icon && subLayer) {
        return category;
    }
    if (kind == ProjectFile::Kind::Icon) {
        category.icon = Text(entry, "icon", where, true);
        category.selIcon = Text(entry, "selIcon", where, true);
        category.page = Text(entry, "page", where, false);
        return category;
    }
    category.color = Color(entry, where);
    // Flood categories must give both a depth and texts, whereas an area category may omit its
    // texts, which then stay a null JSON value.
    if (kind == ProjectFile::Kind::FloodDepthArea) {
        category.depth = Number(entry, "depth", where);
        category.texts = LanguageTexts(entry, "texts", where);
    } else if (entry.contains("texts")) {
        category.texts = LanguageTexts(entry, "texts", where);
    }
    return category;
}

ProjectFile::Kind ParseKind(const json& layer, const std::string& where) {
    const std::string kind = Text(layer, "kind", where, true);
    if (kind == "icon") return ProjectFile::Kind::Icon;
    if (kind == "area") return ProjectFile::Kind::Area;
    if (kind == "flood") return ProjectFile::Kind::FloodDepthArea;
    Fail(where, "\"kind\" is not icon, area or flood: \"" + kind + "\"");
}

// Checks the placeholders and nothing else. Whether a raster's url stays inside the package is
// tested later by RasterTiler::Render.
std::string TileUrl(const json& tiles, const std::string& where) {
    std::string url = Text(tiles, "url", where, true);
    for (const char* placeholder : {"{zoom}", "{x}", "{y}"}) {
        if (url.find(placeholder) == std::string::npos) {
            Fail(where, std::string("\"url\" lacks ") + placeholder);
        }
    }
    return url;
}

// A missing key and an empty list both give an empty vector.
std::vector<std::string> Texts(const json& object, const char* key, const std::string& where) {
    std::vector<std::string> texts;
    if (!object.contains(key)) {
        return texts;
    }
    const json& list = object.at(key);
    if (!list.is_array() || !std::all_of(list.begin(), list.end(), [](const json& item) { return item.is_string(); })) {
        Fail(where, std::string("\"") + key + "\" is not a list of texts");
    }
    for (const auto& item : list) {
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

// The raster's tiles are the layer's overlay: its tile row names them, up to the raster's largest zoom.
ProjectFile::Raster ParseRaster(const json& entry, ProjectFile::Layer& layer, const std::string& where) {
    ProjectFile::Raster raster;
    raster.source = Text(entry, "source", where, true);
    raster.url = TileUrl(entry, where);
    raster.maxZoom = Integer(entry, "maxZoom", where);
    raster.alpha = Number(entry, "alpha", where);
    raster.minZoom = Integer(entry, "minZoom", where);
    // Integer has already refused negative numbers, so these two comparisons complete the whole
    // chain: 5 and 14 pass, 14 and 5 do not, and neither does a maxZoom of 21.
    if (raster.minZoom > raster.maxZoom || raster.maxZoom > ProjectFile::maxTileZoom) {
        Fail(where, "zooms are not 0 <= minZoom <= maxZoom <= " + std::to_string(ProjectFile::maxTileZoom));
    }
    // Bands count from 1. The upper limit depends on the raster file, which isn't opened here, so
    // the Rendering constructor checks the number.
    raster.band = entry.contains("band") ? Integer(entry, "band", where) : 1;
    raster.srs = Text(entry, "srs", where, false);
    if (entry.contains("colors")) {
        const json& colors = entry.at("colors");
        if (!colors.is_array()) {
            Fail(where, "\"colors\" is not a list of { value, color }");
        }
        for (size_t i = 0; i < colors.size(); ++i) {
            const std::string colorWhere = where + ".colors[" + std::to_string(i) + "]";
            // The order of the list is kept because the tiler takes the first entry whose value
            // equals the pixel.
            raster.colors.emplace_back(Number(colors[i], "value", colorWhere), Color(colors[i], colorWhere));
        }
    }
    // Fills the layer's tiles as a side effect. It overwrites nothing, since ParseLayer has
    // already refused an entry with both "tiles" and "raster".
    layer.tiles = ProjectFile::Tiles{raster.url, raster.maxZoom, raster.alpha};
    return raster;
}

ProjectFile::Meta ParseMeta(const json& entry, const std::string& where) {
    if (!entry.contains("meta")) {
        return {};
    }
    const json& meta = entry.at("meta");
    const std::string metaWhere = where + ".meta";
    // The values are matched to Meta's fields by position, so this order must follow the
    // declaration: source, date, version.
    return {Text(meta, "source", metaWhere, false), Text(meta, "date", metaWhere, false),
            Text(meta, "version", metaWhere, false)};
}

void ParseSource(const json& entry, ProjectFile::Layer& layer, const std::string& where) {
    // The source is optional only when the layer has a raster, so layer.raster must be set before
    // this runs.
    layer.source = Text(entry, "source", where, !layer.raster);
    layer.sourceLayer = Text(entry, "layer", where, false);
    layer.srs = Text(entry, "srs", where, false);
    layer.openOptions = Texts(entry, "openOptions", where);
    layer.meta = ParseMeta(entry, where);
}

ProjectFile::Layer ParseLayer(const json& entry, std::optional<ProjectFile::Kind> parentKind,
                              const std::string& where) {
    ProjectFile::Layer layer;
    layer.id = Integer(entry, "id", where);
    // A sub-layer takes its parent's kind without looking at a "kind" of its own.
    layer.kind = parentKind ? *parentKind : ParseKind(entry, where);
    if (entry.contains("tiles") && entry.contains("raster")) {
        Fail(where, "a layer has \"tiles\" or \"raster\", not both");
    }
    if (entry.contains("tiles")) {
        const json& tiles = entry.at("tiles");
        const std::string tilesWhere = where + ".tiles";
        layer.tiles = ProjectFile::Tiles{TileUrl(tiles, tilesWhere), Integer(tiles, "zoom", tilesWhere),
                                         Number(tiles, "alpha", tilesWhere)};
    }
    if (entry.contains("raster")) {
        layer.raster = ParseRaster(entry.at("raster"), layer, where + ".raster");
    }
    // Sub-layers skip this, so their source, reference system, open options and meta stay empty.
    if (!parentKind) {
        ParseSource(entry, layer, where);
    }
    // Features need a property to be sorted by, so it is required for a sub-layer and for a layer
    // with a source. A layer drawn from its raster alone may omit it. The test reads layer.source
    // and therefore has to follow ParseSource.
    layer.categoryProperty = Text(entry, "categoryProperty", where, parentKind || !layer.source.empty());
    layer.legend = Text(entry, "legend", where, false);
    layer.customData = Text(entry, "customData", where, false);
    const json& categories = Require(entry, "categories", where);
    if (!categories.is_array() || categories.empty()) {
        Fail(where, "\"categories\" is not a list of categories");
    }
    for (size_t i = 0; i < categories.size(); ++i) {
        layer.categories.push_back(ParseCategory(categories[i], layer.kind, parentKind.has_value(),
                                                 where + ".categories[" + std::to_string(i) + "]"));
    }
    if (layer.kind == ProjectFile::Kind::Icon) {
        // Required for an icon layer itself, optional for its sub-layers.
        layer.titleProperty = Text(entry, "titleProperty", where, !parentKind);
        layer.infosProperty = Text(entry, "infosProperty", where, false);
    }
    if (entry.contains("subLayers")) {
        // Limits nesting to one level, which CheckUniqueIds counts on when it looks no deeper than
        // the sub-layers.
        if (parentKind) {
            Fail(where, "a sub-layer has no sub-layers");
        }
        const json& subLayers = entry.at("subLayers");
        for (size_t i = 0; i < subLayers.size(); ++i) {
            layer.subLayers.push_back(
                ParseLayer(subLayers[i], layer.kind, where + ".subLayers[" + std::to_string(i) + "]"));
        }
    }
    return layer;
}

// Layers and sub-layers share one range of ids: a layer 3 with a sub-layer 3 is refused, even if
// they belong to different parents.
void CheckUniqueIds(const std::vector<ProjectFile::Layer>& layers) {
    std::set<int> ids;
    const auto add = [&](int id) {
        if (!ids.insert(id).second) {
            Fail("layers", "layer id " + std::to_string(id) + " is used twice");
        }
    };
    for (const auto& layer : layers) {
        add(layer.id);
        for (const auto& sub : layer.subLayers) {
            add(sub.id);
        }
    }
}

}  // namespace

ProjectFile ProjectFile::Load(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw platform::IOException("cannot open project file: " + path.string());
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which is then reported
    // as a FormatException like the other format errors.
    json parsed = json::parse(in, nullptr, false);
    if (parsed.is_discarded()) {
        throw platform::FormatException("project: " + path.string() + " is not valid JSON");
    }
    // The project's own folder becomes the base for its relative paths, whatever the working
    // directory is.
    return Parse(parsed, path.parent_path());
}

ProjectFile ProjectFile::Parse(const json& root, const std::filesystem::path& folder) {
    ProjectFile project;
    project.folder = folder;
    project.name = Text(root, "name", "project", true);
    // The emptiness test is needed because all_of is true for an empty name. "12" passes; "-1" and
    // "12a" do not.
    const bool numeric = !project.name.empty() && std::all_of(project.name.begin(), project.name.end(),
                                                              [](unsigned char c) { return std::isdigit(c); });
    if (project.name != "main" && !numeric) {
        Fail("name", "is neither \"main\" nor a layer id: \"" + project.name + "\"");
    }
    if (root.contains("files")) {
        for (const auto& file : root.at("files")) {
            if (!file.is_string()) {
                Fail("files", "an entry is not a text");
            }
            project.files.push_back(file.get<std::string>());
        }
    }
    const auto& layers = Require(root, "layers", "project");
    for (size_t i = 0; i < layers.size(); ++i) {
        project.layers.push_back(ParseLayer(layers[i], std::nullopt, "layers[" + std::to_string(i) + "]"));
    }
    CheckUniqueIds(project.layers);
    return project;
}

void ProjectFile::CheckLanguageTexts(const nlohmann::json& texts, const std::string& where) {
    if (!texts.is_object() || texts.empty()) {
        throw platform::FormatException(where + ": not an object of texts per language");
    }
    for (const auto& [language, text] : texts.items()) {
        // Names must match exactly, including case: "english" is refused. A project need not
        // supply all the languages.
        if (std::find(std::begin(languageNames), std::end(languageNames), language) == std::end(languageNames)) {
            throw platform::FormatException(where + ": unknown language \"" + language + "\"");
        }
        if (!text.is_string()) {
            throw platform::FormatException(where + ": the text for " + language + " is not a text");
        }
    }
}

std::optional<int> ProjectFile::CategoryOf(const Layer& layer, const nlohmann::json& value) {
    for (size_t i = 0; i < layer.categories.size(); ++i) {
        // JSON equality respects types: the number 3 equals 3.0 but not the text "3". With matches
        // 1, 2, 2 a value of 2 gives index 1, so a later duplicate is never reached.
        if (layer.categories[i].match == value) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

}  // namespace QUVO_Base::DataTool
