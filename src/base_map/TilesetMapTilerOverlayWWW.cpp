/*
 * Fetches one overlay picture per map tile and hangs it on the tile. Setting the template
 * subscribes to the map's tile preparation on the first call, drops the old pictures and queues
 * requests for the tiles already listed; later tiles come in through the subscription. Each
 * request carries its tile, and the completion handler checks tile, answer and address before it
 * stores the picture and redraws.
 */
#include "base_map/TilesetMapTilerOverlayWWW.h"

#include <any>
#include <mutex>

#include "platform/services/WebRequest.h"
#include "platform/tilemap/TileProvider.h"

namespace QUVO_Base {

void TilesetMapTilerOverlayWWW::SetProvidoerURL(const std::string& value) {
    if (!map) {
        map = platform::TileMap::instance();
        prepareSubscription_ = map->tileManager().OnPrepareDownloadTile.SubscribeScoped(
            [this](const std::shared_ptr<platform::MapTile>& tile) { OnPrepareDownloadTile(tile); });
    }
    platform::TileManager& tiles = map->tileManager();
    {
        // The tile list is walked under the manager's lock, here and in the second pass.
        std::lock_guard guard(tiles.lock());
        for (const auto& tile : tiles.tiles()) {
            tile->overlayTexture.reset();
        }
    }
    // Changed between the two passes, since the requests queued below are built from the new
    // template.
    providerURL = value;
    {
        std::lock_guard guard(tiles.lock());
        for (const auto& tile : tiles.tiles()) {
            OnPrepareDownloadTile(tile);
        }
    }
    map->Redraw();
}

bool TilesetMapTilerOverlayWWW::Visibility() const { return mapsTileSetCtrl->overlayVisible(); }

// Only the drawing is switched: overlays are still fetched while hidden.
void TilesetMapTilerOverlayWWW::SetVisibility(bool value) { mapsTileSetCtrl->SetOverlayVisible(value); }

std::string TilesetMapTilerOverlayWWW::GetTextureURL(int zoom, int x, int y) const {
    return platform::TileProvider::FormatUrl(providerURL, zoom, x, y);
}

// The database's overlay tiles are file paths; the request takes them as file addresses.
std::string TilesetMapTilerOverlayWWW::RequestURL(const platform::MapTile& tile) const {
    const std::string url = GetTextureURL(tile.zoom(), tile.x(), tile.y());
    // An empty address stays empty, which tells the caller to send no request.
    return url.empty() ? url : platform::WebRequest::ToAbsoluteUri(url);
}

void TilesetMapTilerOverlayWWW::OnPrepareDownloadTile(const std::shared_ptr<platform::MapTile>& tile) {
    if (providerURL.empty()) {
        return;
    }
    const std::string url = RequestURL(*tile);
    if (url.empty()) {
        return;
    }
    auto www = std::make_shared<platform::TileRequest>(url);
    // The shared pointer keeps the tile alive until the answer comes, even if the map has let it
    // go.
    www->customFields["tile"] = tile;
    // The component may be gone before the answer, so the handler holds a checked reference
    // instead of a bare this.
    www->OnComplete.Subscribe([self = platform::Ref<TilesetMapTilerOverlayWWW>(this)](platform::TileRequest& done) {
        if (self) {
            self->OnOverlayWWWComplete(done);
        }
    });
    map->downloader().Enqueue(std::move(www));
}

void TilesetMapTilerOverlayWWW::OnOverlayWWWComplete(platform::TileRequest& www) {
    const auto field = www.customFields.find("tile");
    if (field == www.customFields.end()) {
        return;
    }
    // The pointer form of any_cast gives null for another type instead of throwing; the type must
    // match what was stored with the request.
    const auto* held = std::any_cast<std::shared_ptr<platform::MapTile>>(&field->second);
    if (held == nullptr || !*held) {
        return;
    }
    platform::MapTile& tile = **held;
    // The map has dropped this tile, so its request and picture are released instead of filled.
    if (tile.status == platform::TileStatus::Disposed) {
        tile.request.reset();
        tile.overlayTexture.reset();
        return;
    }
    // An answer for a template that has been replaced meanwhile would bring back an overlay that was dropped.
    if (!www.error().empty() || www.bytesDownloaded() <= 0 || www.url() != RequestURL(tile)) {
        return;
    }
    auto texture = std::make_shared<platform::Texture2D>(kOverlaySize, kOverlaySize);
    texture->mipmaps = false;
    texture->wrapMode = platform::TextureWrapMode::Clamp;
    // A picture that cannot be decoded leaves the tile as it was.
    if (!www.LoadImageIntoTexture(*texture)) {
        return;
    }
    tile.overlayTexture = std::move(texture);
    tile.overlayAlpha = _alpha;
    map->Redraw();
}

}  // namespace QUVO_Base
