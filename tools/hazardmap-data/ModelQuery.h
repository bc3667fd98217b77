#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "hazard_data/HazardLayerModel.h"
#include "hazard_data/HazardLayerType.h"
#include "platform/core/math/Rect.h"
#include "platform/services/SystemLanguage.h"

namespace QUVO_Base::DataTool {

// Runs the app's layer query: opens the databases below a db folder as HazardLayerRepository does
// (main/main.db and N/N.db), builds one layer model for an area on a worker thread while this thread runs frames,
// and prints the model as one JSON object with the build's timing lines.
class ModelQuery {
  public:
    struct Request {
        std::string dbRoot;
        int layerId = 0;
        platform::Rect area;
        float zoom = 0;
        HazardLayerType type = HazardLayerType::None;
        bool summary = false;  // counts in place of coordinate arrays
        platform::SystemLanguage language = platform::SystemLanguage::English;
    };

    // Throws platform::InvalidOperationException with the build's message when it yields no model.
    static nlohmann::ordered_json Run(const Request& request);

    // The model's fields under their own names.
    static nlohmann::ordered_json ToJson(const HazardLayerModel& model, bool summary);
};

}  // namespace QUVO_Base::DataTool
