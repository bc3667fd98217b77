/*
 * Turns the features of one layer's source into rows of the hazard database and records in the
 * layer's report what became of them. Write pulls features one at a time from a VectorSource,
 * looks up the category and the sub-layer categories, checks the geometry and then hands points or
 * triangle meshes to the HazardDatabaseWriter. The helpers signal an unusable feature by throwing
 * FormatException, which Write catches per feature, so one bad feature does not stop the rest.
 * These checks come before the feature's first row is added, so a feature they refuse leaves no
 * row behind.
 */
#include "tools/hazardmap-data/FeatureWriter.h"

#include <cmath>

#include "platform/core/Exceptions.h"
#include "tools/hazardmap-data/HazardDatabaseWriter.h"
#include "tools/hazardmap-data/VectorSource.h"

namespace QUVO_Base::DataTool {

namespace {

using nlohmann::json;

// Gives the index of the matching entry in the layer's categories. Sub-layers go through here as
// well, so the property name and the category list are those of whichever layer is passed in.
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

// The layer's category, counted in the report under its match value or, unknown, under the feature's value.
int CountedCategory(const ProjectFile::Layer& layer, const json& properties, BuildReport::Layer& report) {
    try {
        const int category = FeatureCategory(layer, properties);
        ++report.categories[layer.categories[static_cast<size_t>(category)].match.dump()];
        return category;
    } catch (const platform::FormatException&) {
        if (properties.contains(layer.categoryProperty)) {
            // The key is the value's JSON text, so the number 1 and the text "1" are counted
            // apart, the latter with its quotes.
            ++report.unknownValues[properties.at(layer.categoryProperty).dump()];
        }
        // Passed on so that Write still refuses the feature; this handler just counts.
        throw;
    }
}

// (sub-layer id, sub-category) of every sub-layer that lists the feature: those whose property it has.
std::vector<std::pair<int, int>> SubCategories(const ProjectFile::Layer& layer, const json& properties) {
    std::vector<std::pair<int, int>> memberships;
    for (const auto& sub : layer.subLayers) {
        // A missing or null property means the feature is not in this sub-layer. A value that is
        // present but matches no category throws and refuses the whole feature.
        if (properties.contains(sub.categoryProperty) && !properties.at(sub.categoryProperty).is_null()) {
            memberships.emplace_back(sub.id, FeatureCategory(sub, properties));
        }
    }
    return memberships;
}

const OGRGeometry& UsableGeometry(const VectorSource::Feature& feature) {
    if (!feature.geometry) {
        throw platform::FormatException("no geometry");
    }
    if (!feature.transformed) {
        throw platform::FormatException("coordinates that have no longitude and latitude in its reference system");
    }
    return *feature.geometry;
}

std::pair<double, double> PointLonLat(const OGRGeometry& geometry) {
    // Flattening drops the Z and M flags, so a Point with a height passes and its height is
    // ignored, while a MultiPoint is refused.
    if (wkbFlatten(geometry.getGeometryType()) != wkbPoint) {
        throw platform::FormatException("not a Point");
    }
    if (geometry.IsEmpty()) {
        throw platform::FormatException("a Point without coordinates");
    }
    const double lon = geometry.toPoint()->getX();
    const double lat = geometry.toPoint()->getY();
    // NaN compares false with every bound, so it needs the isfinite test. The limits themselves
    // pass; projected metres such as 500000 do not.
    if (!std::isfinite(lon) || !std::isfinite(lat) || std::abs(lon) > 180 || std::abs(lat) > 90) {
        throw platform::FormatException("coordinates are not longitude and latitude in degrees");
    }
    return {lon, lat};
}

std::vector<unsigned char> Wkb(const OGRGeometry& geometry) {
    std::vector<unsigned char> wkb(geometry.WkbSize());
    geometry.exportToWkb(wkbNDR, wkb.data(), wkbVariantIso);
    return wkb;
}

// An absent or null property gives an empty text, but one of another type, such as the number 12,
// refuses the feature rather than being converted.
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

void Describe(const VectorSource& source, const ProjectFile::Layer& layer, BuildReport::Layer& report) {
    report.source = layer.source;
    report.sourceLayer = layer.sourceLayer;
    report.referenceSystem = source.ReferenceSystemName();
    report.referenceSystemOrigin = source.ReferenceSystemOrigin();
    report.sourceUnits = source.SourceUnits();
}

}  // namespace

void FeatureWriter::Write(const ProjectFile::Layer& layer, const std::filesystem::path& folder,
                          BuildReport::Layer& report) {
    VectorSource source({folder / layer.source, layer.sourceLayer, layer.openOptions, layer.srs});
    Describe(source, layer, report);
    const bool icons = layer.kind == ProjectFile::Kind::Icon;
    VectorSource::Feature feature;
    while (source.Next(feature)) {
        ++report.read;
        report.transformed += feature.geometry && feature.transformed ? 1 : 0;
        try {
            const json& properties = feature.properties;
            const int category = CountedCategory(layer, properties, report);
            const auto subCategories = SubCategories(layer, properties);
            const OGRGeometry& geometry = UsableGeometry(feature);
            if (icons) {
                const auto [lon, lat] = PointLonLat(geometry);
                // Title and infos are evaluated before AddPoint runs, so a wrong one refuses the
                // feature with no point held.
                const long long pntId = writer_.AddPoint(layer.id, category, lon, lat,
                                                         OptionalText(properties, layer.titleProperty),
                                                         PointInfos(layer, properties));
                for (const auto& [subLayerId, subCategory] : subCategories) {
                    writer_.AddPointSub(pntId, subLayerId, subCategory);
                }
                ++report.items;
                continue;
            }
            if (feature.closedRings && invalid_ == PolygonTriangulator::Invalid::Refuse) {
                throw platform::FormatException("invalid geometry: a ring that is not closed");
            }
            auto triangulation = triangulator_.Triangulate(Wkb(geometry), invalid_);
            if (feature.closedRings) {
                // Joined to what the triangulator reported: an empty text gives "unclosed ring",
                // and "x" gives "x; unclosed ring".
                triangulation.repaired += std::string(triangulation.repaired.empty() ? "" : "; ") + "unclosed ring";
            }
            // Each mesh becomes a polygon row of its own with the same category and sub-layers, so
            // items counts meshes: a feature with three meshes adds 1 to read and 3 to items.
            for (const auto& mesh : triangulation.meshes) {
                const long long polyId = writer_.AddPolygon(layer.id, category, mesh);
                for (const auto& [subLayerId, subCategory] : subCategories) {
                    writer_.AddPolygonSub(polyId, subLayerId, subCategory);
                }
                ++report.items;
            }
            if (!triangulation.repaired.empty()) {
                report.repairs.push_back("feature " + std::to_string(feature.id) + ": " + triangulation.repaired);
            }
            report.reoriented += feature.reoriented ? 1 : 0;
        } catch (const platform::FormatException& error) {
            report.refusals.push_back("feature " + std::to_string(feature.id) + ": " + error.what());
            problems_.push_back(layer.source + ": " + report.refusals.back());
        }
    }
    report.sourceExtent = source.SourceExtent();
    report.lonLatExtent = source.LonLatExtent();
}

}  // namespace QUVO_Base::DataTool
