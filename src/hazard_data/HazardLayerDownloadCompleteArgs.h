#pragma once

#include <string>

#include "hazard_data/HazardLayerId.h"

namespace QUVO_Base {

// A layer package was installed.
class HazardLayerDownloadCompleteArgs {
  public:
    HazardLayerId layerId;
    // The installed folder.
    std::string dlFilePath;
};

}  // namespace QUVO_Base
