/*
 * Checks that map tiles are taken from cache files where possible and downloaded otherwise. The
 * fixture runs a map against a local tile server and shares one cache model between the loader and
 * the test, which writes files where the loader will look. Changing the provider through the
 * controller makes the map ask for its tiles again and switches the loader on or off. The tests
 * then compare the colour of the centre tile, the server's request counts and the tiles the loader
 * reported as served.
 */
#include "base_map/MapTileCacheLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base_map/OfflineMapNote.h"
#include "base_map/TileMapController.h"
#include "base_map/support/TileCacheFixture.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/tilemap/MapFixture.h"
#include "platform/tilemap/TileMath.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
using testsupport::MapFixture;

namespace {

// Nothing is expected to listen on this port, so requests fail as they would without a network.
constexpr const char* kUnreachable = "http://127.0.0.1:1/xyz/pale/{zoom}/{x}/{y}.png";

class CacheLoaderTest : public ::testing::Test {
  protected:
    // The map fixture comes first because the loader and the controller below are added to its map
    // object.
    MapFixture f;
    cachetest::TempFolder data;
    MapTileCacheLoader& loader = f.mapObject->AddComponent<MapTileCacheLoader>();
    TileMapController& controller = f.mapObject->AddComponent<TileMapController>();
    std::shared_ptr<CacheTargetTileMapModel> model;
    glm::ivec2 centre;
    std::vector<std::string> served;

    void SetUp() override {
        model = std::make_shared<CacheTargetTileMapModel>(f.server.UrlTemplate(), "{zoom}", "{x}", "{y}",
                                                          data.Path() + "/tileMapCache");
        loader.targetMapType = TileMapType::Chiriin;
        loader.targetTileMapMdl = model;
        // Records tiles served from the cache as "x,y", in order; downloaded tiles leave no entry,
        // which is how the tests tell the two apart.
        loader.OnLoadedFromCache.Subscribe(
            [&](const auto& tile) { served.push_back(std::to_string(tile->x()) + "," + std::to_string(tile->y())); });
        controller.cacheLoader = &loader;
        controller.Initialize();
        controller.AddMapsProvider(TileMapType::Chiriin, f.server.UrlTemplate());
        controller.AddMapsProvider(TileMapType::Photo, f.server.http().Url("/xyz/ort/{zoom}/{x}/{y}.jpg"));
        controller.SetLocation({139.77f, 35.68f});
        controller.SetZoom(16);
        // The tile position has a fraction, and its floor is the tile's index: at zoom 16,
        // longitude 139.77 gives about 58212.35, so column 58212.
        const glm::dvec2 tile = platform::TileMath::LonLatToTile({139.77f, 35.68f}, 16);
        centre = {static_cast<int>(std::floor(tile.x)), static_cast<int>(std::floor(tile.y))};
        f.server.ServeAround(16, centre.x, centre.y, 3);
    }

    // The centre tile's cache file holds a picture in a colour the server never sends for it.
    void CacheCentre(std::vector<std::uint8_t> bytes = platform::LocalTileServer::TilePng(3, 0, 0)) {
        // The path comes from the same model the loader uses, so the file lies exactly where the
        // loader looks. The default picture is that of tile 3/0/0, whose colour shows that it came
        // from the file.
        cachetest::WriteFile(model->GetDownloadTargetFilePath(16, centre.x, centre.y), bytes);
    }

    void Settle() {
        // One frame runs before the wait, so that the settled state from before a change is not
        // taken for the result of that change.
        f.Frame();
        ASSERT_TRUE(f.FramesUntil([&] { return f.AllTilesSettled(); }));
    }

    std::shared_ptr<platform::MapTile> CentreTile() const { return f.map->tileManager().Find(16, centre.x, centre.y); }
    platform::Color32 CentreColor() const {
        // Without a tile or texture the result is a default colour, so a missing tile fails a
        // comparison instead of crashing the test.
        const auto tile = CentreTile();
        return tile && tile->texture ? tile->texture->GetPixel(128, 128) : platform::Color32();
    }
};

}  // namespace

TEST_F(CacheLoaderTest, ACachedTileIsServedFromItsFileAndNeverDownloaded) {
    CacheCentre();
    controller.ChangeProviders(TileMapType::Chiriin);
    EXPECT_TRUE(loader.IsEnabled);
    Settle();

    EXPECT_EQ(f.server.RequestCount(16, centre.x, centre.y), 0);
    EXPECT_EQ(CentreTile()->status, platform::TileStatus::Loaded);
    EXPECT_EQ(CentreColor(), platform::LocalTileServer::ColorOf(3, 0, 0));
    EXPECT_EQ(served, (std::vector<std::string>{std::to_string(centre.x) + "," + std::to_string(centre.y)}));
    // The neighbour has no cache file, so its single request shows that a hit on the centre does
    // not hold back the other tiles.
    EXPECT_EQ(f.server.RequestCount(16, centre.x + 1, centre.y), 1) << "tiles not in the cache are downloaded";
    EXPECT_FALSE(loader.isShowingStoredMap()) << "the network answers";
}

TEST_F(CacheLoaderTest, ABrokenOrMissingCacheFileIsDownloaded) {
    auto truncated = platform::LocalTileServer::TilePng(3, 0, 0);
    truncated.resize(truncated.size() / 2);
    // Two kinds of unusable file: half a PNG, which has a valid start but cannot be decoded in
    // full, and a file of zero bytes.
    for (const auto& bytes : {truncated, std::vector<std::uint8_t>{}}) {
        CacheCentre(bytes);
        // Going to the photographs and back makes the map load the centre tile anew in each pass;
        // otherwise the second file would not be looked at.
        controller.ChangeProviders(TileMapType::Photo);
        controller.ChangeProviders(TileMapType::Chiriin);
        Settle();
        EXPECT_TRUE(served.empty());
        EXPECT_EQ(CentreColor(), platform::LocalTileServer::ColorOf(16, centre.x, centre.y));
    }
    // One download for each of the two bad files.
    EXPECT_EQ(f.server.RequestCount(16, centre.x, centre.y), 2);
}

TEST_F(CacheLoaderTest, TheAerialPhotographsIgnoreTheCache) {
    CacheCentre();
    controller.ChangeProviders(TileMapType::Photo);
    EXPECT_FALSE(loader.IsEnabled);
    Settle();
    EXPECT_TRUE(served.empty());
    // The tile count of the server helper is not used here, as the photographs have their own
    // path; the raw request list is searched instead.
    const auto requests = f.server.http().Requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [&](const auto& r) {
        return r.path == "/xyz/ort/16/" + std::to_string(centre.x) + "/" + std::to_string(centre.y) + ".jpg";
    }));

    // Back on the first map type the same file is used, so the loader was switched off, not
    // emptied.
    controller.ChangeProviders(TileMapType::Chiriin);
    EXPECT_TRUE(loader.IsEnabled);
    Settle();
    EXPECT_EQ(served.size(), 1u);
}

TEST_F(CacheLoaderTest, WithoutANetworkTheNoteShowsWhileStoredTilesAreShown) {
    auto& noteObject = f.engine.scene().CreateObject("Note");
    auto& note = noteObject.AddComponent<OfflineMapNote>();
    note.cacheLoader = &loader;
    note.label = &f.engine.scene().CreateObject("Label", &noteObject.transform()).AddComponent<platform::Text>();
    CacheCentre();
    // The map type is set on the map itself, past the controller, so the loader has to be enabled
    // by hand below. "off.pale" names the provider and then its map type.
    f.map->CustomProvider("off").AppendMapType("pale", kUnreachable);
    f.map->SetMapType("off.pale");
    loader.IsEnabled = true;
    // Waits for the loader's state and the label together, as the note follows the loader and may
    // change later than it.
    ASSERT_TRUE(f.FramesUntil([&] { return loader.isShowingStoredMap() && note.label->sceneObject().activeSelf(); }));
    EXPECT_EQ(CentreColor(), platform::LocalTileServer::ColorOf(3, 0, 0));

    // The network is back: downloads succeed and the note goes.
    controller.ChangeProviders(TileMapType::Chiriin);
    Settle();
    // One more frame lets the note take up the loader's new state.
    f.Frame();
    EXPECT_FALSE(loader.isShowingStoredMap());
    EXPECT_FALSE(note.label->sceneObject().activeSelf());
}

TEST_F(CacheLoaderTest, TheHookGoesWithTheLoader) {
    // The hook is in place once a frame has run. Destroying the loader must take it out again, or
    // the tile manager would call into a component that no longer exists.
    f.Frame();
    EXPECT_TRUE(f.map->tileManager().hasDownloadHook());
    platform::Scene::DestroyImmediate(loader);
    EXPECT_FALSE(f.map->tileManager().hasDownloadHook());
}
