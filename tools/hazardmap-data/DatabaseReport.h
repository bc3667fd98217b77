#pragma once

#include <ostream>
#include <string>

namespace QUVO_Base::DataTool {

// Prints what a hazard database holds: every layer with its kind, parent, item count and bounding box, then where
// its data comes from (layer_meta) and its attribute rows. Missing tables are reported, not fatal, so half-built or foreign files can be looked at.
class DatabaseReport {
  public:
    static void Inspect(const std::string& dbPath, std::ostream& out);
};

}  // namespace QUVO_Base::DataTool
