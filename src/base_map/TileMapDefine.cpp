/*
 * Joins a fixed list of map kinds with the service host and the localised strings into a table
 * that the public getters read through Get(). Setting the host or clearing empties the table, and
 * the next Get() fills it again. The fill is all or nothing: a failure is logged as a warning and
 * leaves the table empty, so the getter that caused it throws for its kind.
 */
#include "base_map/TileMapDefine.h"

#include <tsl/ordered_map.h>

#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"

namespace QUVO_Base {
namespace {

struct Definition {
    TileMapType type;
    const char* path;
    const char* creditKey;
    const char* creditUrlKey;
    const char* logPrefix;
};

// A new kind needs a row here and a name in TypeName(); without the row Get() throws for it.
constexpr Definition kDefinitions[] = {
    {TileMapType::Chiriin, "xyz/pale/{zoom}/{x}/{y}.png", "TileMap_Chiriin_Credit", "TileMap_Chiriin_Url",
     "地理院地図:"},
    {TileMapType::Photo, "xyz/ort/{zoom}/{x}/{y}.jpg", "TileMap_Photo_Credit", "TileMap_Photo_Url",
     "地理院地図-航空写真:"},
};

tsl::ordered_map<TileMapType, TileMapDefine::MapInfo>& MapInfos() {
    // Built at the first call, so it does not depend on the order in which static objects are
    // initialised.
    static tsl::ordered_map<TileMapType, TileMapDefine::MapInfo> mapInfos;
    return mapInfos;
}

std::string& TileServiceHost() {
    static std::string host = TileMapDefine::kDefaultTileServiceHost;
    return host;
}

}  // namespace

void TileMapDefine::SetTileServiceHost(std::string host) {
    TileServiceHost() = std::move(host);
    MapInfos().clear();
}

void TileMapDefine::ClearMapInfo() { MapInfos().clear(); }

void TileMapDefine::CreateMapInfo() {
    auto& mapInfos = MapInfos();
    if (!mapInfos.empty()) {
        return;
    }
    try {
        const auto& strings = PelmoLib::Localize::LocalizeResourceRepository::Instance();
        // Thrown only to reach the handler below, so that no credits looked up too early stay in
        // the table.
        if (!strings.isInitialized()) {
            throw platform::InvalidOperationException("the string tables are not loaded");
        }
        for (const auto& definition : kDefinitions) {
            MapInfo info{platform::JoinPath(TileServiceHost(), definition.path),
                         strings.GetString(definition.creditKey), strings.GetString(definition.creditUrlKey)};
            // Logged before the next line moves the credit out of info.
            platform::EngineLog::Info(definition.logPrefix + info.credit);
            mapInfos.emplace(definition.type, std::move(info));
        }
    } catch (const std::exception& error) {
        mapInfos.clear();
        platform::EngineLog::Warning(std::string("地図定義:") + error.what());
    }
}

// The reference points into the table and is void after the next clear; the public getters
// therefore return copies.
const TileMapDefine::MapInfo& TileMapDefine::Get(TileMapType mapType) {
    CreateMapInfo();
    const auto found = MapInfos().find(mapType);
    if (found == MapInfos().end()) {
        throw platform::KeyNotFoundException("地図情報が定義されていません:" + TypeName(mapType));
    }
    return found->second;
}

std::string TileMapDefine::GetTileMapProviderUrl(TileMapType mapType) { return Get(mapType).providerUrl; }

std::string TileMapDefine::GetCredit(TileMapType mapType) { return Get(mapType).credit; }

std::string TileMapDefine::GetCreditUrl(TileMapType mapType) { return Get(mapType).creditUrl; }

std::string TileMapDefine::TypeName(TileMapType mapType) {
    switch (mapType) {
        case TileMapType::Chiriin:
            return "Chiriin";
        case TileMapType::Photo:
            return "Photo";
    }
    // A value such as 7 gives "7", so the exception text of Get() can still tell which one was
    // asked for.
    return std::to_string(static_cast<int>(mapType));
}

}  // namespace QUVO_Base
