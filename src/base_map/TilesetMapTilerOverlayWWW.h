#pragma once

#include <memory>
#include <string>

#include "platform/core/Disposable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tilemap/MapTile.h"
#include "platform/tilemap/TileMap.h"
#include "platform/tilemap/TileRequest.h"
#include "platform/tilemap/TilesetControl.h"

namespace QUVO_Base {

// A second tile layer over the base tiles (hazard layers that come as tiles): for every tile the map loads, the
// overlay picture from its own URL template is fetched and drawn over the tile with the overlay's alpha.
class TilesetMapTilerOverlayWWW : public platform::Component {
  public:
    static constexpr const char* zoomToken = "{zoom}";
    static constexpr const char* xToken = "{x}";
    static constexpr const char* yToken = "{y}";
    static constexpr int kOverlaySize = 256;

    platform::Ref<platform::TilesetControl> mapsTileSetCtrl;
    // Replaced before use; applied when the component starts.
    std::string providerURL = "http://localhost/{zoom}/{x}/{y}.png";

    const std::string& ProvidoerURL() const { return providerURL; }
    // Drops every overlay picture and fetches the overlays of the tiles in the list from the new template; an empty
    // template shows none.
    void SetProvidoerURL(const std::string& value);

    bool Visibility() const;
    void SetVisibility(bool value);
    // For overlay pictures that arrive from now on.
    void SetAlpha(float value) { _alpha = value; }

    std::string GetTextureURL(int zoom, int x, int y) const;

  protected:
    void Start() override { SetProvidoerURL(providerURL); }

  private:
    std::string RequestURL(const platform::MapTile& tile) const;
    void OnPrepareDownloadTile(const std::shared_ptr<platform::MapTile>& tile);
    void OnOverlayWWWComplete(platform::TileRequest& www);

    platform::Ref<platform::TileMap> map;
    platform::Disposable prepareSubscription_;
    float _alpha = 1.0f;
};

}  // namespace QUVO_Base
