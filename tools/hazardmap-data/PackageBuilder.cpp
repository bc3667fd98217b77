#include "tools/hazardmap-data/PackageBuilder.h"

#include <cmath>

#include "platform/core/Exceptions.h"
#include "tools/hazardmap-data/GeoJsonSource.h"
#include "tools/hazardmap-data/HazardDatabaseWriter.h"
#include "tools/hazardmap-data/PackageWriter.h"
#include "tools/hazardmap-data/PolygonTriangulator.h"

namespace QUVO_Base::DataTool {

namespace {

using nlohmann::json;
using Files = std::map<std::string, std::filesystem::path>;

// Removes a working file, and SQLite's journal beside it, however the build ends.
struct TemporaryFile {
    std::filesystem::path path;
    ~TemporaryFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::filesystem::remove(path.string() + "-journal", ignored);
    }
};

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

void CheckPackaged(const std::string& path, const Files& files, const std::string& where) {
    if (path.empty()) {
        return;
    }
    bool found = files.contains(path);
    for (const char* language : ProjectFile::languageNames) {
        found = found || files.contains(ReplaceAll(path, "{lang}", language));
    }
    if (!found) {
        throw platform::FormatException("project: " + where + ": \"" + path + "\" is not among the package files");
    }
}

void CheckTiles(const ProjectFile::Layer& layer, const Files& files, const std::string& where) {
    if (!layer.tiles) {
        return;
    }
    const std::string prefix = layer.tiles->url.substr(0, layer.tiles->url.find('{'));
    const auto first = files.lower_bound(prefix);
    if (first == files.end() || !first->first.starts_with(prefix)) {
        throw platform::FormatException("project: " + where + ": no tiles below \"" + prefix +
                                        "\" in the package files");
    }
}

void CheckPictures(const ProjectFile& project, const Files& files) {
    for (const auto& layer : project.layers) {
        const std::string where = "layer " + std::to_string(layer.id);
        CheckPackaged(layer.legend, files, where);
        CheckTiles(layer, files, where);
        for (const auto& category : layer.categories) {
            CheckPackaged(category.icon, files, where);
            CheckPackaged(category.selIcon, files, where);
        }
        for (const auto& sub : layer.subLayers) {
            CheckPackaged(sub.legend, files, "layer " + std::to_string(sub.id));
            CheckTiles(sub, files, "layer " + std::to_string(sub.id));
        }
    }
}

int FeatureCategory(const ProjectFile::Layer& layer, const json& properties) {
    if (!properties.contains(layer.categoryProperty)) {
        throw platform::FormatException("no property \"" + layer.categoryProperty + "\"");
    }
    const json& value = properties.at(layer.categoryProperty);
    const auto category = ProjectFile::CategoryOf(layer, value);
    if (!category) {
        throw platform::FormatException("\"" + layer.categoryProperty + "\" " + value.dump() +
                                        " is none of the layer's categories");
    }
    return *category;
}

// (sub-layer id, sub-category) of every sub-layer that lists the feature: those whose property it has.
std::vector<std::pair<int, int>> SubCategories(const ProjectFile::Layer& layer, const json& properties) {
    std::vector<std::pair<int, int>> memberships;
    for (const auto& sub : layer.subLayers) {
        if (properties.contains(sub.categoryProperty) && !properties.at(sub.categoryProperty).is_null()) {
            memberships.emplace_back(sub.id, FeatureCategory(sub, properties));
        }
    }
    return memberships;
}

std::string JoinColors(const ProjectFile::Layer& layer) {
    std::string colors;
    for (const auto& category : layer.categories) {
        colors += (colors.empty() ? "" : "/") + category.color;
    }
    return colors;
}

std::pair<double, double> PointLonLat(const json& geometry) {
    if (!geometry.is_object() || geometry.value("type", "") != "Point") {
        throw platform::FormatException("not a Point");
    }
    const json& coordinates = geometry.value("coordinates", json());
    if (!coordinates.is_array() || coordinates.size() < 2 || !coordinates[0].is_number() ||
        !coordinates[1].is_number()) {
        throw platform::FormatException("a Point without coordinates");
    }
    const double lon = coordinates[0].get<double>();
    const double lat = coordinates[1].get<double>();
    if (!std::isfinite(lon) || !std::isfinite(lat) || std::abs(lon) > 180 || std::abs(lat) > 90) {
        throw platform::FormatException("coordinates are not longitude and latitude in degrees");
    }
    return {lon, lat};
}

std::string OptionalText(const json& properties, const std::string& key) {
    if (key.empty() || !properties.contains(key) || properties.at(key).is_null()) {
        return "";
    }
    if (!properties.at(key).is_string()) {
        throw platform::FormatException("\"" + key + "\" is not a text");
    }
    return properties.at(key).get<std::string>();
}

std::string PointInfos(const ProjectFile::Layer& layer, const json& properties) {
    if (layer.infosProperty.empty() || !properties.contains(layer.infosProperty) ||
        properties.at(layer.infosProperty).is_null()) {
        return "{}";
    }
    const json& infos = properties.at(layer.infosProperty);
    ProjectFile::CheckLanguageTexts(infos, "\"" + layer.infosProperty + "\"");
    return infos.dump();
}

}  // namespace

Files PackageBuilder::CollectFiles(const ProjectFile& project) {
    Files files;
    for (std::string entry : project.files) {
        while (entry.ends_with("/")) {
            entry.pop_back();
        }
        if (!PackageWriter::IsSafeEntryName(entry)) {
            throw platform::FormatException("project: files: \"" + entry +
                                            "\" is not a relative path inside the project");
        }
        const auto path = project.folder / entry;
        if (std::filesystem::is_regular_file(path)) {
            files[entry] = path;
        } else if (std::filesystem::is_directory(path)) {
            for (const auto& item : std::filesystem::recursive_directory_iterator(path)) {
                if (item.is_regular_file()) {
                    files[std::filesystem::relative(item.path(), project.folder).generic_string()] = item.path();
                }
            }
        } else {
            throw platform::IOException("project: files: \"" + entry + "\" does not exist");
        }
    }
    return files;
}

PackageBuilder::Result PackageBuilder::Build(const ProjectFile& project, const std::filesystem::path& outDir,
                                             bool skipInvalid) {
    const Files files = CollectFiles(project);
    CheckPictures(project, files);
    std::filesystem::create_directories(outDir);
    const TemporaryFile database{outDir / (project.name + ".db.part")};
    std::filesystem::remove(database.path);
    Result result;
    {
        HazardDatabaseWriter writer(database.path.string());
        PackageBuilder builder(project, writer);
        for (const auto& layer : project.layers) {
            builder.WriteLayer(layer);
        }
        if (!builder.problems_.empty() && !skipInvalid) {
            std::string message = std::to_string(builder.problems_.size()) + " features cannot be written:";
            for (const auto& problem : builder.problems_) {
                message += "\n  " + problem;
            }
            throw platform::FormatException(message);
        }
        writer.Commit();
        result.skipped = std::move(builder.problems_);
        result.counts = std::move(builder.counts_);
    }
    std::vector<PackageWriter::Entry> entries{{project.name + ".db", database.path}};
    for (const auto& [name, source] : files) {
        entries.push_back({name, source});
    }
    result.zipPath = outDir / (project.name + ".zip");
    PackageWriter::Write(result.zipPath, entries);
    return result;
}

void PackageBuilder::WriteLayer(const ProjectFile::Layer& layer) {
    writer_.SetHazardType(layer.id, static_cast<int>(layer.kind));
    WriteAttributes(layer, layer.id);
    for (const auto& sub : layer.subLayers) {
        writer_.SetSubLayer(layer.id, sub.id);
        WriteAttributes(sub, layer.id);
    }
    if (layer.kind == ProjectFile::Kind::Icon) {
        counts_.push_back({layer.id, WritePointFeatures(layer)});
    } else {
        PolygonTriangulator triangulator;
        counts_.push_back({layer.id, WriteAreaFeatures(layer, triangulator)});
    }
}

void PackageBuilder::WriteAttributes(const ProjectFile::Layer& layer, int parentId) {
    if (layer.kind == ProjectFile::Kind::Icon) {
        for (size_t i = 0; layer.id == parentId && i < layer.categories.size(); ++i) {
            const auto& category = layer.categories[i];
            writer_.AddPointLayerAttribute(layer.id, static_cast<int>(i), category.icon, category.selIcon,
                                           category.page);
        }
        return;
    }
    writer_.SetPolygonLayerAttribute(layer.id, JoinColors(layer), layer.legend, layer.customData);
    if (layer.tiles) {
        writer_.SetTileLayerAttribute(layer.id, layer.tiles->url, layer.tiles->zoom, layer.tiles->alpha);
    }
    for (size_t i = 0; layer.kind == ProjectFile::Kind::FloodDepthArea && i < layer.categories.size(); ++i) {
        writer_.AddFdInfo(layer.id, static_cast<int>(i), layer.categories[i].depth, layer.categories[i].texts.dump());
    }
}

size_t PackageBuilder::WriteAreaFeatures(const ProjectFile::Layer& layer, PolygonTriangulator& triangulator) {
    const auto features = GeoJsonSource::Load(project_.folder / layer.source);
    size_t written = 0;
    for (size_t i = 0; i < features.size(); ++i) {
        try {
            const auto& feature = features[i];
            if (feature.geometry.is_null()) {
                throw platform::FormatException("no geometry");
            }
            const int category = FeatureCategory(layer, feature.properties);
            const auto subCategories = SubCategories(layer, feature.properties);
            for (const auto& mesh : triangulator.Triangulate(feature.geometry.dump())) {
                const long long polyId = writer_.AddPolygon(layer.id, category, mesh);
                for (const auto& [subLayerId, subCategory] : subCategories) {
                    writer_.AddPolygonSub(polyId, subLayerId, subCategory);
                }
                ++written;
            }
        } catch (const platform::FormatException& error) {
            problems_.push_back(layer.source + ": feature " + std::to_string(i) + ": " + error.what());
        }
    }
    return written;
}

size_t PackageBuilder::WritePointFeatures(const ProjectFile::Layer& layer) {
    const auto features = GeoJsonSource::Load(project_.folder / layer.source);
    size_t written = 0;
    for (size_t i = 0; i < features.size(); ++i) {
        try {
            const auto& properties = features[i].properties;
            const auto [lon, lat] = PointLonLat(features[i].geometry);
            const int category = FeatureCategory(layer, properties);
            const auto subCategories = SubCategories(layer, properties);
            const long long pntId =
                writer_.AddPoint(layer.id, category, lon, lat, OptionalText(properties, layer.titleProperty),
                                 PointInfos(layer, properties));
            for (const auto& [subLayerId, subCategory] : subCategories) {
                writer_.AddPointSub(pntId, subLayerId, subCategory);
            }
            ++written;
        } catch (const platform::FormatException& error) {
            problems_.push_back(layer.source + ": feature " + std::to_string(i) + ": " + error.what());
        }
    }
    return written;
}

}  // namespace QUVO_Base::DataTool
