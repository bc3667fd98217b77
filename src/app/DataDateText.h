#pragma once

#include <memory>

#include "hazard_data/HazardLayerRepository.h"
#include "localisation/LocalizeElementBase.h"
#include "platform/core/Container.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace QUVO_Base {

// The main database's date on the start window ("Hazard data as of 2024-06-30", or that the date is unknown), in
// the current language. It reads the date when it first shows, so it is placed where it shows once the databases
// are open.
class DataDateText : public PelmoLib::Localize::LocalizeElementBase {
  public:
    // Taken from the same object when not set.
    platform::Ref<platform::Text> txt;

    void Inject(platform::Container& container) { hzLyrRepo = container.Resolve<HazardLayerRepository>(); }

  protected:
    platform::Task<bool> Updating() override;

  private:
    std::shared_ptr<HazardLayerRepository> hzLyrRepo;
};

}  // namespace QUVO_Base
