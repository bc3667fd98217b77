/*
 * Reads one layer of a vector file through GDAL and hands out its features one at a time, with
 * JSON properties and geometry in longitude and latitude. The constructor opens the dataset, picks
 * the layer and settles the reference system, creating a transformation only when the coordinates
 * need one. Each call of Next then simplifies the geometry, transforms it and orients its rings,
 * in that order. The two extents grow along the way, one before the transformation and one after
 * it, so they cover only what has been read so far.
 */
#include "tools/hazardmap-data/VectorSource.h"

#include <ogrsf_frmts.h>

#include "platform/core/Exceptions.h"
#include "tools/hazardmap-data/GdalDataset.h"

namespace QUVO_Base::DataTool {

namespace {

using nlohmann::json;

template <class T>
json List(const T* values, int count) {
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back(values[i]);
    }
    return list;
}

// Converts by the declared type of the field, so numbers, booleans and lists keep their JSON types
// instead of becoming text.
json FieldValue(const OGRFeature& feature, int field) {
    if (feature.IsFieldNull(field)) {
        return nullptr;
    }
    const OGRFieldDefn& definition = *feature.GetFieldDefnRef(field);
    // Filled in by the list getters below. The arrays they return belong to the feature, which is
    // why List copies the values.
    int count = 0;
    switch (definition.GetType()) {
        case OFTInteger:
            // GDAL has no separate boolean type, only a subtype of integer; without this test a
            // boolean would come out as 0 or 1.
            if (definition.GetSubType() == OFSTBoolean) {
                return feature.GetFieldAsInteger(field) != 0;
            }
            return feature.GetFieldAsInteger(field);
        case OFTInteger64:
            return static_cast<long long>(feature.GetFieldAsInteger64(field));
        case OFTReal:
            return feature.GetFieldAsDouble(field);
        case OFTIntegerList: {
            const int* values = feature.GetFieldAsIntegerList(field, &count);
            return List(values, count);
        }
        case OFTInteger64List: {
            const auto* values = feature.GetFieldAsInteger64List(field, &count);
            return List(values, count);
        }
        case OFTRealList: {
            const double* values = feature.GetFieldAsDoubleList(field, &count);
            return List(values, count);
        }
        case OFTStringList: {
            json list = json::array();
            // The string list ends with a null pointer instead of having a count, and a null list
            // counts as empty.
            for (char** item = feature.GetFieldAsStringList(field); item != nullptr && *item != nullptr; ++item) {
                list.push_back(*item);
            }
            return list;
        }
        default:
            break;
    }
    // Strings, dates and the other types not handled above are taken as GDAL's text form.
    const std::string text = feature.GetFieldAsString(field);
    if (definition.GetSubType() == OFSTJSON) {
        // Parsing is told not to throw: [1,2] becomes an array, while the broken [1, is returned
        // as plain text.
        json parsed = json::parse(text, nullptr, false);
        if (!parsed.is_discarded()) {
            return parsed;
        }
    }
    return text;
}

json Properties(const OGRFeature& feature) {
    json properties = json::object();
    for (int field = 0; field < feature.GetFieldCount(); ++field) {
        // A field that is set to null also counts as set, so it reaches FieldValue and becomes a
        // JSON null.
        if (feature.IsFieldSet(field)) {
            properties[feature.GetFieldDefnRef(field)->GetNameRef()] = FieldValue(feature, field);
        }
    }
    return properties;
}

void Merge(OGREnvelope& extent, const OGRGeometry& geometry) {
    // An empty geometry has no position and must not affect the extent.
    if (geometry.IsEmpty()) {
        return;
    }
    OGREnvelope envelope;
    geometry.getEnvelope(&envelope);
    extent.Merge(envelope);
}

// A collection of polygons only (KML's MultiGeometry) reads as the multipolygon it is; curves become lines.
OGRGeometryUniquePtr Linear(OGRGeometryUniquePtr geometry) {
    if (geometry->hasCurveGeometry()) {
        // The linear copy is made from the curved geometry before reset deletes that one.
        geometry.reset(geometry->getLinearGeometry());
    }
    // The test for emptiness is needed because all_of is true for an empty range, which would turn
    // an empty collection into a multipolygon. wkbFlatten removes the Z and M variants from the
    // type, so those compare equal too.
    if (wkbFlatten(geometry->getGeometryType()) == wkbGeometryCollection && !geometry->IsEmpty()) {
        const auto* collection = geometry->toGeometryCollection();
        const bool polygonal = std::all_of(collection->begin(), collection->end(), [](const OGRGeometry* part) {
            return wkbFlatten(part->getGeometryType()) == wkbPolygon ||
                   wkbFlatten(part->getGeometryType()) == wkbMultiPolygon;
        });
        if (polygonal) {
            // forceToMultiPolygon takes over the geometry it is given and returns the result, so
            // ownership goes out through release and back in through reset.
            geometry.reset(OGRGeometryFactory::forceToMultiPolygon(geometry.release()));
        }
    }
    geometry->flattenTo2D();
    return geometry;
}

void Orient(OGRPolygon& polygon, VectorSource::Feature& feature) {
    // Ring 0 is the outer ring and ring n is hole n - 1: a polygon with two holes runs through 0,
    // 1 and 2.
    for (int ring = 0; ring <= polygon.getNumInteriorRings(); ++ring) {
        OGRLinearRing* linear = ring == 0 ? polygon.getExteriorRing() : polygon.getInteriorRing(ring - 1);
        // Fewer than three points enclose no area, so such a ring is left as it is.
        if (linear == nullptr || linear->getNumPoints() < 3) {
            continue;
        }
        // Closing comes before the winding test: an open triangle has three points and reaches the
        // required four only once its first point is repeated.
        if (!linear->get_IsClosed()) {
            linear->closeRings();
            feature.closedRings = true;
        }
        // Turns a ring when it is clockwise and outer, or counter-clockwise and a hole, which are
        // the two cases where both sides are equal.
        if (linear->getNumPoints() >= 4 && (linear->isClockwise() != 0) == (ring == 0)) {
            linear->reverseWindingOrder();
            feature.reoriented = true;
        }
    }
}

// Next calls this after the transformation, so the winding is judged in the final coordinates.
// Points, lines and mixed collections pass through unchanged.
void OrientRings(VectorSource::Feature& feature) {
    OGRGeometry& geometry = *feature.geometry;
    if (wkbFlatten(geometry.getGeometryType()) == wkbPolygon) {
        Orient(*geometry.toPolygon(), feature);
    } else if (wkbFlatten(geometry.getGeometryType()) == wkbMultiPolygon) {
        for (OGRPolygon* polygon : *geometry.toMultiPolygon()) {
            Orient(*polygon, feature);
        }
    }
}

// True when the data already is longitude, latitude on WGS 84: no transformation touches those numbers.
bool IsLonLat(const OGRSpatialReference& srs) {
    // Axis order is left out of this comparison and judged separately below, from the axis that
    // the first coordinate really holds.
    const char* sameExceptAxes[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES",
                                    "CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS", nullptr};
    const OGRSpatialReference lonLat = VectorSource::LonLat();
    if (!srs.IsSame(&lonLat, sameExceptAxes)) {
        return false;
    }
    const auto& mapping = srs.GetDataAxisToSRSAxisMapping();
    OGRAxisOrientation first = OAO_Other;
    // The mapping counts axes from 1, and a negative sign means a reversed direction. EPSG:4326
    // defines latitude, then longitude: with the mapping {2, 1} the first coordinate is axis index
    // 1, east, and the result is true; with {1, 2} it is north, and a transformation has to swap
    // the two.
    srs.GetAxis(nullptr, mapping.empty() ? 0 : std::abs(mapping[0]) - 1, &first);
    return first == OAO_East && !mapping.empty() && mapping[0] > 0;
}

std::vector<std::string> WithDriverDefaults(const VectorSource::Options& options) {
    std::vector<std::string> openOptions = options.openOptions;
    // Dates stay the texts the file holds, as properties of other types do.
    GDALDriverH driver = GDALIdentifyDriverEx(options.path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr);
    // The option belongs to the GeoJSON driver, so the driver is identified before the file is
    // opened. An unrecognised file gives null and keeps the caller's options.
    if (driver != nullptr && std::string(GDALGetDescription(driver)) == "GeoJSON") {
        openOptions.push_back("DATE_AS_STRING=YES");
    }
    return openOptions;
}

}  // namespace

VectorSource::VectorSource(const Options& options)
    : dataset_(GdalDataset::Open(options.path, GDAL_OF_VECTOR, WithDriverDefaults(options))) {
    const std::string where = options.path.filename().string();
    if (!options.layerName.empty()) {
        layer_ = dataset_->GetLayerByName(options.layerName.c_str());
        if (layer_ == nullptr) {
            throw platform::FormatException(where + ": no layer \"" + options.layerName + "\"");
        }
    } else if (dataset_->GetLayerCount() == 1) {
        layer_ = dataset_->GetLayer(0);
    } else {
        // A file with no layers ends up here as well, with a count of 0 and an empty list of
        // names.
        std::string names;
        for (auto* layer : dataset_->GetLayers()) {
            names += std::string(names.empty() ? "" : ", ") + "\"" + layer->GetName() + "\"";
        }
        throw platform::FormatException(where + ": holds " + std::to_string(dataset_->GetLayerCount()) +
                                        " layers (" + names + "): name one with \"layer\"");
    }
    // Needs layer_, because the reference system is looked up on the layer.
    ResolveReferenceSystem(options);
    layer_->ResetReading();
}

VectorSource::~VectorSource() = default;

void VectorSource::ResolveReferenceSystem(const Options& options) {
    const std::string where = options.path.filename().string();
    // A system named by the file wins; the one from the options is used only when the layer has
    // none.
    if (const OGRSpatialReference* fileSrs = layer_->GetSpatialRef()) {
        srs_ = *fileSrs;
        srsOrigin_ = "file";
    } else if (!options.srs.empty()) {
        srs_ = ParseReferenceSystem(options.srs, where);
        srsOrigin_ = "project";
    } else {
        throw platform::FormatException(where + ": the file names no reference system: give it as \"srs\" in the "
                                                "project (\"EPSG:6677\" for example)");
    }
    // transform_ stays null here, which Next takes to mean that the coordinates can be used as
    // they are.
    if (IsLonLat(srs_)) {
        return;
    }
    const OGRSpatialReference lonLat = LonLat();
    transform_.reset(OGRCreateCoordinateTransformation(&srs_, &lonLat));
    if (!transform_) {
        throw platform::FormatException(where + ": no transformation from " + ReferenceSystemName() +
                                        " to longitude and latitude: " + CPLGetLastErrorMsg());
    }
}

bool VectorSource::Next(Feature& feature) {
    const OGRFeatureUniquePtr read(layer_->GetNextFeature());
    if (!read) {
        return false;
    }
    // Clears what the previous call left, since Orient only sets its flags and never resets them.
    feature = Feature{};
    feature.id = read->GetFID();
    feature.properties = Properties(*read);
    // A feature without geometry is still returned, with transformed left false, so callers have
    // to look at geometry before reading that flag.
    if (read->GetGeometryRef() == nullptr) {
        return true;
    }
    // The geometry is taken out of the GDAL feature, which is destroyed when this call ends.
    feature.geometry = Linear(OGRGeometryUniquePtr(read->StealGeometry()));
    // Has to come before the transformation, which changes the geometry in place.
    Merge(sourceExtent_, *feature.geometry);
    // When the transformation fails the feature is still returned, but it stays out of the degree
    // extent and its rings are not oriented.
    feature.transformed = !transform_ || feature.geometry->transform(transform_.get()) == OGRERR_NONE;
    if (feature.transformed) {
        Merge(lonLatExtent_, *feature.geometry);
        OrientRings(feature);
    }
    return true;
}

std::string VectorSource::ReferenceSystemName() const {
    const char* authority = srs_.GetAuthorityName(nullptr);
    const char* code = srs_.GetAuthorityCode(nullptr);
    const std::string name = srs_.GetName() != nullptr ? srs_.GetName() : "unnamed";
    // Gives the authority, code and name, starting "EPSG:6677 " for example, or the name alone
    // when the system has no authority code.
    return authority != nullptr && code != nullptr ? std::string(authority) + ":" + code + " " + name : name;
}

std::string VectorSource::SourceUnits() const {
    if (srs_.IsGeographic()) {
        return "degree";
    }
    const char* name = nullptr;
    srs_.GetLinearUnits(&name);
    return name != nullptr ? name : "unknown";
}

OGRSpatialReference VectorSource::ParseReferenceSystem(const std::string& text, const std::string& where) {
    OGRSpatialReference srs;
    const char* offline[] = {"ALLOW_NETWORK_ACCESS=NO", "ALLOW_FILE_ACCESS=NO", nullptr};
    if (srs.SetFromUserInput(text.c_str(), offline) != OGRERR_NONE) {
        throw platform::FormatException(where + ": \"" + text + "\" is no reference system GDAL knows");
    }
    // Without this, coordinates would follow the authority's axis order, which for EPSG:4326 is
    // latitude first.
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

// Serves both as the reference in IsLonLat and as the target of the transformation, so the two
// agree on what needs converting.
OGRSpatialReference VectorSource::LonLat() {
    OGRSpatialReference lonLat;
    lonLat.importFromEPSG(4326);
    lonLat.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return lonLat;
}

}  // namespace QUVO_Base::DataTool
