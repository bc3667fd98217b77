/*
 * Hands the stored language map to the localisation singleton and returns the text it picks.
 */
#include "hazard_data/PointInfoModel.h"

#include "localisation/LocalizeResourceRepository.h"

namespace QUVO_Base {

std::string PointInfoModel::infos() const {
    return PelmoLib::Localize::LocalizeResourceRepository::Instance().GetStringByDictionary(_infos);
}

}  // namespace QUVO_Base
