#pragma once

#include <string>

namespace QUVO_Base {

// The icons and information page of one category of an icon layer; paths are full, language resolved.
class PointAttributeModel {
  public:
    PointAttributeModel(std::string iconNormal, std::string iconSelect, std::string customData)
        : iconNormal(std::move(iconNormal)), iconSelect(std::move(iconSelect)), customData(std::move(customData)) {}

    std::string iconNormal;
    std::string iconSelect;
    std::string customData;  // name of the information page
};

}  // namespace QUVO_Base
