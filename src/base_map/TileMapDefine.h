#pragma once

#include <string>

#include "shell/TileMapType.h"

namespace QUVO_Base {

// The base map kinds: their tile URL templates on the national map tile service's host, and their localised credit
// texts and credit links. The table is filled on first use; a failed fill leaves it empty to be tried again.
class TileMapDefine {
  public:
    struct MapInfo {
        std::string providerUrl;
        std::string credit;
        std::string creditUrl;
    };

    static constexpr const char* kDefaultTileServiceHost = "https://cyberjapandata.gsi.go.jp";

    // The host the deployment points at; the table is filled anew with it.
    static void SetTileServiceHost(std::string host);
    // The map infos are made again, with the credits of the current language, at their next use.
    static void ClearMapInfo();

    // Each throws KeyNotFoundException "地図情報が定義されていません:" + the type's name for a kind not in the table.
    static std::string GetTileMapProviderUrl(TileMapType mapType);
    static std::string GetCredit(TileMapType mapType);
    static std::string GetCreditUrl(TileMapType mapType);

    // "Chiriin", "Photo"; the number for a value that names no kind.
    static std::string TypeName(TileMapType mapType);

  private:
    static void CreateMapInfo();
    static const MapInfo& Get(TileMapType mapType);
};

}  // namespace QUVO_Base
