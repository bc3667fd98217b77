/*
 * Lays an overlay texture over the tiles of a loaded base map and checks where the textures come
 * from and when they go away. The fixture first settles a base map whose tiles come from a local
 * server, then each test changes the overlay's URL and runs frames until the textures arrive. A
 * URL template may point at an HTTP server or at files on disk. OverlayCount is the common
 * measure: the number of tiles that currently hold an overlay texture.
 */
#include "base_map/TilesetMapTilerOverlayWWW.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/tilemap/MapFixture.h"
#include "platform/tilemap/TileMath.h"

using namespace QUVO_Base;
using testsupport::MapFixture;

namespace {

class OverlayTest : public ::testing::Test {
  protected:
    MapFixture f;
    TilesetMapTilerOverlayWWW& overlay = f.mapObject->AddComponent<TilesetMapTilerOverlayWWW>();
    glm::ivec2 centre;

    void SetUp() override {
        overlay.mapsTileSetCtrl = f.control;
        overlay.providerURL = "";
        f.map->CustomProvider("t").AppendMapType("Pale", f.server.UrlTemplate());
        f.map->SetMapType("t.pale");
        f.map->SetPosition({139.77, 35.68});
        f.map->SetFloatZoom(16);
        const glm::dvec2 tile = platform::TileMath::LonLatToTile(f.map->position(), 16);
        // Flooring the fractional tile position gives the index of the tile that contains the
        // map's centre.
        centre = {static_cast<int>(std::floor(tile.x)), static_cast<int>(std::floor(tile.y))};
        // A reach of 2 on either side of the centre gives 5 by 5 tiles. The loops below cover the
        // same square for the overlay.
        f.server.ServeAround(16, centre.x, centre.y, 2);
        // The overlay tiles come from the same server under another path.
        for (int x = centre.x - 2; x <= centre.x + 2; ++x) {
            for (int y = centre.y - 2; y <= centre.y + 2; ++y) {
                // The 3 given here is repeated in the ColorOf call of a later test, so the
                // expected pixel can be worked out from the tile's numbers.
                const auto png = platform::LocalTileServer::TilePng(3, x, y);
                f.server.http().Serve("/hz/16/" + std::to_string(x) + "/" + std::to_string(y) + ".png",
                                      std::string(png.begin(), png.end()));
            }
        }
        f.Frame();
        // The base tiles must be settled first, because the tests take the tile count as fixed
        // while overlays load.
        ASSERT_TRUE(f.FramesUntil([&] { return f.AllTilesSettled(); }));
    }

    int OverlayCount() const {
        int count = 0;
        for (const auto& tile : f.map->tileManager().tiles()) count += tile->overlayTexture ? 1 : 0;
        return count;
    }
};

}  // namespace

TEST_F(OverlayTest, TextureUrlReplacesTheTokensInOrder) {
    // The x token occurs twice, which shows that each occurrence is replaced and not just the
    // first.
    overlay.providerURL = "https://h/{zoom}/{x}/{y}.png?again={x}";
    EXPECT_EQ(overlay.GetTextureURL(16, 58212, 25806), "https://h/16/58212/25806.png?again=58212");
}

TEST_F(OverlayTest, ANewUrlReplacesEveryOverlayAndAnEmptyOneRemovesThem) {
    EXPECT_EQ(OverlayCount(), 0);
    // Set before any overlay exists, so the alpha has to reach textures that arrive later.
    overlay.SetAlpha(0.5f);
    overlay.SetProvidoerURL(f.server.http().Url("/hz/{zoom}/{x}/{y}.png"));
    const int tiles = static_cast<int>(f.map->tileManager().tiles().size());
    ASSERT_TRUE(f.FramesUntil([&] { return OverlayCount() == tiles; }));
    const auto tile = f.map->tileManager().Find(16, centre.x, centre.y);
    EXPECT_EQ(tile->overlayAlpha, 0.5f);
    EXPECT_EQ(tile->overlayTexture->GetPixel(128, 128), platform::LocalTileServer::ColorOf(3, centre.x, centre.y));

    // Emptied while answers for a newer template are still on the way: none of them comes back.
    overlay.SetProvidoerURL(f.server.http().Url("/hz/{zoom}/{x}/{y}.png?v=2"));
    overlay.SetProvidoerURL("");
    EXPECT_EQ(OverlayCount(), 0);
    // Counts the requests so far. Those already under way may still reach the server, so the limit
    // below allows one more for each tile.
    const auto asked = f.server.http().Requests().size();
    f.Frames(30);
    EXPECT_EQ(OverlayCount(), 0);
    EXPECT_LE(f.server.http().Requests().size(), asked + tiles);

    overlay.SetVisibility(false);
    EXPECT_FALSE(f.control->overlayVisible());
}

TEST_F(OverlayTest, OverlayTilesOfADatabaseAreReadFromTheirFiles) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("overlay-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "16" / std::to_string(centre.x));
    const auto png = platform::LocalTileServer::TilePng(3, centre.x, centre.y);
    // Writes a file for the centre tile alone, so a single overlay is expected however many tiles
    // are loaded.
    std::ofstream(dir / "16" / std::to_string(centre.x) / (std::to_string(centre.y) + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    overlay.SetProvidoerURL((dir / "{zoom}/{x}/{y}.png").string());
    const auto tile = f.map->tileManager().Find(16, centre.x, centre.y);
    EXPECT_TRUE(f.FramesUntil([&] { return tile->overlayTexture != nullptr; }));
    EXPECT_EQ(OverlayCount(), 1) << "the other tiles have no overlay file";
    std::filesystem::remove_all(dir);
}
