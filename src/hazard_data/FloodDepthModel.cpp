/*
 * Looks up the stored language texts in the shared localisation repository, caching no result.
 */
#include "hazard_data/FloodDepthModel.h"

#include "localisation/LocalizeResourceRepository.h"

namespace QUVO_Base {

std::string FloodDepthModel::infos() const {
    return PelmoLib::Localize::LocalizeResourceRepository::Instance().GetStringByDictionary(_infos);
}

}  // namespace QUVO_Base
