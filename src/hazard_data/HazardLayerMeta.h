#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "hazard_data/HazardDataConnection.h"
#include "hazard_data/LanguageTexts.h"
#include "platform/core/math/Rect.h"

namespace QUVO_Base {

// What a database tells about one of its layers: where the data come from, their date and version (empty when it
// does not say), the extent of the layer's polygons (its coverage) and the names of its area categories.
struct HazardLayerMeta {
    using Table = std::unordered_map<int, HazardLayerMeta>;

    std::string source;
    std::string date;
    std::string version;
    // Degrees (x west, y south); none for a layer without polygons.
    std::optional<platform::Rect> coverage;
    // Category value to its name per language.
    std::unordered_map<int, LanguageTexts> categoryTexts;

    // Every layer's entry, read once when the database opens. The extents the data tool stores are taken as they
    // are; a layer without one (in a database made before the tool stored them, or with a table of another form) has
    // its extent measured from the index, and a sub-layer covers what its parent covers. Never fails: what cannot be
    // read is logged and tells nothing, so the database opens all the same.
    static Table Read(const HazardDataConnection& conn);
};

}  // namespace QUVO_Base
