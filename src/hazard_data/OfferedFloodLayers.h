#pragma once

#include <string>
#include <vector>

#include "hazard_data/HazardLayerId.h"
#include "hazard_data/LanguageTexts.h"

namespace QUVO_Base {

// The flood layers a deployment offers from its layer server: the id of each package and its name in every
// language of the app. Read at start from "floodLayers.json" in the packaged assets:
//   {"layers": [{"id": 101, "name": {"English": "...", "Chinese": "...", "Korean": "...", "Japanese": "..."}}]}
class OfferedFloodLayers {
  public:
    static constexpr const char* kFileName = "floodLayers.json";

    struct Layer {
        HazardLayerId id;
        LanguageTexts name;
    };

    std::vector<Layer> layers;

    // A missing file offers nothing; a malformed one throws platform::FormatException naming the file, the entry
    // and the field.
    static OfferedFloodLayers Load(const std::string& packagedAssetsPath);
    static OfferedFloodLayers Parse(const std::string& text);
};

}  // namespace QUVO_Base
