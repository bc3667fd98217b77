#pragma once

#include <memory>

#include "localisation/LocalizeElementBase.h"
#include "platform/engine/Material.h"

namespace PelmoLib::Localize {

// A material whose main texture is the localised picture of its name; it keeps its texture when there is none.
class LocalizeMaterial : public LocalizeElementBase {
  public:
    std::shared_ptr<platform::Material> material;

  protected:
    platform::Task<bool> Updating() override;
};

}  // namespace PelmoLib::Localize
