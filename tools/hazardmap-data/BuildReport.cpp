/*
 * Keeps the results of a build per layer and renders them as JSON, as a text summary and as a
 * file. Callers fill the entries that Entry finds or adds. ToJson turns them into one document,
 * and both Summary and Write start from it, so text and file tell the same figures. Parts that do
 * not apply to a layer are left out of the document, and Summary prints those sections only where
 * their key is present.
 */
#include "tools/hazardmap-data/BuildReport.h"

#include <cmath>
#include <fstream>

#include "platform/core/CompositeFormat.h"
#include "platform/core/Exceptions.h"

namespace QUVO_Base::DataTool {

namespace {

using nlohmann::json;

constexpr double earthRadius = 6371008.8;  // metres, the mean radius

// Width and height in metres of an extent in degrees, on a sphere.
std::pair<double, double> DegreesToMetres(const OGREnvelope& extent) {
    const double radians = M_PI / 180;
    // The width is measured at the middle latitude: an extent of 0.01 by 0.01 degrees centred on
    // 36 degrees north comes out about 900 m wide and 1112 m high.
    const double middle = (extent.MinY + extent.MaxY) / 2 * radians;
    return {(extent.MaxX - extent.MinX) * radians * earthRadius * std::cos(middle),
            (extent.MaxY - extent.MinY) * radians * earthRadius};
}

json ExtentJson(const OGREnvelope& extent, const std::string& units) {
    // An envelope that nothing was merged into has no corners to report; it becomes null, which
    // ExtentLine prints as "none".
    if (!extent.IsInit()) {
        return nullptr;
    }
    // The exact word "degree" selects the conversion here and the number of decimals in
    // ExtentLine, so both tests must change together.
    const auto [width, height] =
        units == "degree" ? DegreesToMetres(extent) : std::pair(extent.MaxX - extent.MinX, extent.MaxY - extent.MinY);
    return {{"minX", extent.MinX}, {"minY", extent.MinY}, {"maxX", extent.MaxX}, {"maxY", extent.MaxY},
            {"units", units},      {"width", width},      {"height", height}};
}

// Builds the format from the number of decimals: 2 gives "{0:F2}".
std::string Number(double value, int decimals) {
    return platform::CompositeFormat("{0:F" + std::to_string(decimals) + "}", {value});
}

std::string ExtentLine(const char* label, const json& extent) {
    if (extent.is_null()) {
        return std::string("  ") + label + ": none\n";
    }
    const bool degrees = extent.at("units") == "degree";
    // Six decimals of a degree are about 0.1 m on the ground; two are enough for plane
    // coordinates.
    const int decimals = degrees ? 6 : 2;
    return std::string("  ") + label + ": x " + Number(extent.at("minX"), decimals) + " .. " +
           Number(extent.at("maxX"), decimals) + ", y " + Number(extent.at("minY"), decimals) + " .. " +
           Number(extent.at("maxY"), decimals) + " (" + extent.at("units").get<std::string>() + "), " +
           Number(extent.at("width"), 0) + " m x " + Number(extent.at("height"), 0) + " m\n";
}

// The map is sorted by key, so the same counts give the same text: a = 1 and b = 2 become "a 1, b
// 2". Summary passes JSON objects, which nlohmann converts to the map.
std::string Counts(const std::map<std::string, size_t>& counts) {
    std::string text;
    for (const auto& [value, count] : counts) {
        text += (text.empty() ? "" : ", ") + value + " " + std::to_string(count);
    }
    return text.empty() ? "none" : text;
}

}  // namespace

// The reference points into the layers vector and is invalid once a later call adds an entry, so
// finish one layer before asking for a new one. The order of first calls is the order in the
// report.
BuildReport::Layer& BuildReport::Entry(int layerId) {
    for (auto& layer : layers) {
        if (layer.layerId == layerId) {
            return layer;
        }
    }
    Layer& layer = layers.emplace_back();
    layer.layerId = layerId;
    return layer;
}

json BuildReport::ToJson() const {
    json list = json::array();
    for (const auto& layer : layers) {
        json entry = {{"layerId", layer.layerId},
                      {"source", layer.source},
                      {"items", layer.items},
                      {"categories", layer.categories},
                      {"unknownValues", layer.unknownValues}};
        if (!layer.sourceLayer.empty()) {
            entry["layer"] = layer.sourceLayer;
        }
        // The counts, lists and extents come together with the reference system; Summary tests
        // this one key and then reads all of them without further checks.
        if (!layer.referenceSystem.empty()) {
            entry["referenceSystem"] = {{"name", layer.referenceSystem}, {"from", layer.referenceSystemOrigin}};
            // The repaired and refused counts are taken from the lists themselves, so they cannot
            // differ from what is listed.
            entry["features"] = {{"read", layer.read},         {"transformed", layer.transformed},
                                 {"repaired", layer.repairs.size()}, {"reoriented", layer.reoriented},
                                 {"refused", layer.refusals.size()}};
            entry["repairs"] = layer.repairs;
            entry["refusals"] = layer.refusals;
            entry["extentBefore"] = ExtentJson(layer.sourceExtent, layer.sourceUnits);
            entry["extentAfter"] = ExtentJson(layer.lonLatExtent, "degree");
        }
        // Either value is enough: a raster that gave no tiles still shows its zoom range, and
        // tiles at zoom 0 alone show by their count.
        if (layer.maxZoom > 0 || layer.tiles > 0) {
            entry["tiles"] = {{"written", layer.tiles}, {"minZoom", layer.minZoom}, {"maxZoom", layer.maxZoom}};
        }
        list.push_back(std::move(entry));
    }
    return {{"layers", list}};
}

std::string BuildReport::Summary() const {
    std::string text;
    const json report = ToJson();
    for (const auto& entry : report.at("layers")) {
        text += "layer " + std::to_string(entry.at("layerId").get<int>()) + ": " +
                entry.at("source").get<std::string>() + (entry.contains("layer") ? " layer " : "") +
                entry.value("layer", "") + "\n";
        if (entry.contains("referenceSystem")) {
            const json& features = entry.at("features");
            text += "  reference system " + entry.at("referenceSystem").at("name").get<std::string>() + " (from the " +
                    entry.at("referenceSystem").at("from").get<std::string>() + ")\n";
            // Items can outnumber the features read, as a multipart feature may be written as
            // several items.
            text += "  features read " + features.at("read").dump() + ", transformed " +
                    features.at("transformed").dump() + ", repaired " + features.at("repaired").dump() +
                    ", reoriented " + features.at("reoriented").dump() + ", refused " +
                    features.at("refused").dump() + "; items written " + entry.at("items").dump() + "\n";
            text += "  categories: " + Counts(entry.at("categories")) + "\n";
            if (!entry.at("unknownValues").empty()) {
                text += "  unknown category values: " + Counts(entry.at("unknownValues")) + "\n";
            }
            // The extra space in the second label lines the two extents up under each other.
            text += ExtentLine("extent before", entry.at("extentBefore"));
            text += ExtentLine("extent after ", entry.at("extentAfter"));
        }
        if (entry.contains("tiles")) {
            const json& tiles = entry.at("tiles");
            text += "  overlay tiles " + tiles.at("written").dump() + ", zooms " + tiles.at("minZoom").dump() +
                    " to " + tiles.at("maxZoom").dump() + "\n";
        }
    }
    return text;
}

void BuildReport::Write(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ToJson().dump(2) << "\n";
    // A failed open or write leaves the stream in a failed state, and flush brings out errors
    // still held back by buffering, so this single test covers all three.
    if (!out.flush()) {
        throw platform::IOException("cannot write the report " + path.string());
    }
}

}  // namespace QUVO_Base::DataTool
