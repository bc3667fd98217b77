#pragma once

#include <string>

#include "hazard_data/LanguageTexts.h"

namespace QUVO_Base {

// The water level of one flood-depth category and the text of its depth range.
class FloodDepthModel {
  public:
    FloodDepthModel(float depth, LanguageTexts infos) : depth(depth), _infos(std::move(infos)) {}

    // The depth-range text in the current language order, resolved on every read.
    std::string infos() const;

    float depth;  // metres above the ground

  private:
    LanguageTexts _infos;
};

}  // namespace QUVO_Base
