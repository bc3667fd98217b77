/*
 * Runs the whole delivery path inside one process: the tool builds two layer packages, its server
 * offers them on a local port, and the app's downloader fetches them into a repository on a
 * separate data folder. The server has to start before the downloader is made, because the
 * downloader's address contains the port. The downloaded databases are then opened from disk and
 * queried like any other.
 */
#include <gtest/gtest.h>

#include "ToolFixture.h"
#include "hazard_data/ExternalHazardLayerDownloader.h"
#include "hazard_data/HazardDataConnection.h"
#include "hazard_data/HazardLayerRepository.h"
#include "platform/testing/WebRequestFrameLoop.h"
#include "tools/hazardmap-data/LayerServer.h"

using namespace QUVO_Base;

namespace {

class SampleLayerServerTest : public ToolFixture {};

}  // namespace

// The walkthrough: the sample's extra flood layers, served by the tool, install into the app's data folder as the
// app's downloader fetches them, and hold flood depths around the start location.
TEST_F(SampleLayerServerTest, TheSampleFloodLayersDownloadFromTheToolsServerIntoTheApp) {
    for (const int id : {101, 102}) {
        ASSERT_EQ(Tool({"build", HAZARDMAP_SOURCE_DIR "/assets/sample/layer-" + std::to_string(id) + ".json",
                        (dir / "srv/db").string()}),
                  0)
            << err;
    }
    // The server's root is srv while the packages are in srv/db, which is why the downloader's
    // base address ends in /db. The two strings after the root must be the same ones the
    // downloader is given.
    DataTool::LayerServer server({dir / "srv", "resident", "preview"});
    server.Start();
    std::filesystem::create_directories(dir / "data/db");
    platform::CurlWebRequestService web;
    platform::WebRequestFrameLoop loop{web};
    HazardLayerRepository repo((dir / "data").string());
    ExternalHazardLayerDownloader downloader({web, (dir / "data").string()},
                                             "http://127.0.0.1:" + std::to_string(server.port()) + "/db", "resident",
                                             "preview");
    std::vector<int> completed;
    // The layer is registered before its number is recorded. The wait below watches the recorded
    // numbers, so by the time it ends the repository already knows the file.
    downloader.OnCompleted.Subscribe([&](const HazardLayerDownloadCompleteArgs& args) {
        repo.AddExternalLayerDB(args.layerId, args.dlFilePath);
        completed.push_back(args.layerId.value());
    });
    downloader.OnError.Subscribe([&](const HazardLayerDownloadErrorArgs&) { ADD_FAILURE() << "download failed"; });

    for (const int id : {101, 102}) {
        downloader.StartDownload(HazardLayerId(id), repo.GetExternalLayerDbPath(HazardLayerId(id)));
        // Downloads run one after the other, so the expected count is 1 after layer 101 and 2
        // after layer 102.
        ASSERT_TRUE(loop.RunUntil([&] { return completed.size() == static_cast<std::size_t>(id - 100); })) << id;
        ASSERT_TRUE(repo.IsContainExternalLayerDB(HazardLayerId(id)));
        // Opens the installed file by its literal path, for example data/db/101/101.db, which pins
        // the folder layout as well as the content.
        HazardDataConnection conn((dir / "data/db" / std::to_string(id) / (std::to_string(id) + ".db")).string());
        EXPECT_EQ(conn.GetHazardType(id), 2) << id;
        EXPECT_EQ(conn.GetPolygons(id, 139.70f, 140.00f, 35.60f, 35.90f).size(), 4u) << id;
    }
}
