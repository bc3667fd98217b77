#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/services/SystemLanguage.h"

namespace PelmoLib::Localize {

// The entries of a per-language setting keyed by their lang; two entries for one language are a set-up error.
template <class Info>
std::map<platform::SystemLanguage, Info> ByLanguage(const std::vector<Info>& infos) {
    std::map<platform::SystemLanguage, Info> byLanguage;
    for (const auto& info : infos) {
        if (!byLanguage.emplace(info.lang, info).second) {
            throw platform::ArgumentException("An item with the same key has already been added. Key: " +
                                              std::string(platform::SystemLanguageName(info.lang)));
        }
    }
    return byLanguage;
}

}  // namespace PelmoLib::Localize
