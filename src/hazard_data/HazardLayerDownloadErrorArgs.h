#pragma once

#include <exception>
#include <string>

#include "hazard_data/HazardLayerId.h"

namespace QUVO_Base {

// A layer download failed.
class HazardLayerDownloadErrorArgs {
  public:
    HazardLayerId layerId;
    // The installed folder.
    std::string dlFilePath;
    std::exception_ptr exception;
};

}  // namespace QUVO_Base
