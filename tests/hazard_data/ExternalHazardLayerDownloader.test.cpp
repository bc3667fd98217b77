/*
 * Runs layer installs against a local HTTP server that serves a zip package and its hash key, then
 * checks the events raised, the requests sent and the files left on disk. A test starts a download
 * and pumps the frame loop until the expected number of events has arrived, or for a fixed number
 * of frames when it expects silence. The fixture's subscriptions turn each completion, error and
 * cancel into one string in a shared list, so both the order and the number of events can be
 * compared. Held server answers keep one install in flight while a test starts or cancels another.
 */
#include "hazard_data/ExternalHazardLayerDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hazard_data/HazardTestDb.h"
#include "hazard_data/support/TestZip.h"
#include "platform/core/Exceptions.h"
#include "platform/testing/LocalHttpServer.h"
#include "platform/testing/WebRequestFrameLoop.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
namespace fs = std::filesystem;

namespace {

constexpr const char* basicUserPass = "Basic dXNlcjpwYXNz";

// An exception_ptr gives no direct access to what it holds, so the exception is rethrown and
// caught to read its text. The pointer must not be null, and anything not derived from
// std::exception passes on to the caller.
std::string Message(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// A layer server at /layers/ holding package 12, and the events each downloader raises, in order.
class ExternalHazardLayerDownloaderTest : public ::testing::Test {
  protected:
    platform::LocalHttpServer server;
    platform::CurlWebRequestService web;
    // Built from web, so it must stay declared after it: members are initialised in declaration
    // order.
    platform::WebRequestFrameLoop loop{web};
    fs::path root;
    std::vector<std::string> events;

    void SetUp() override {
        root = fs::temp_directory_path() /
               ("layer-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted earlier run of the same test may have left, since the folder name
        // depends only on the test name.
        fs::remove_all(root);
        fs::create_directories(root / "D/db");
        const auto zip = root / "12.zip";
        testsupport::TestZip(zip.string()).File("12.db", hazardtest::HazardTestDb::FileBytes()).Close();
        // Opened after Close() above, so the whole archive is read. Binary mode keeps its bytes
        // unchanged on platforms that translate line ends.
        std::ifstream in(zip, std::ios::binary);
        server.Serve("/layers/12.zip", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        // Six characters are no SHA-256 of the archive, yet the installs below complete with this
        // key. The tests use it as a value to fetch, store and compare.
        server.Serve("/layers/12.zip.sha256", "c0ffee");
        server.RequireAuthorization(basicUserPass);
    }
    void TearDown() override { fs::remove_all(root); }

    // Folder(12) is D/db/12 under root, inside the same D folder that the downloader's context
    // receives.
    std::string Folder(int id) const { return (root / "D/db" / std::to_string(id)).string(); }

    // The callbacks capture the fixture, so the downloader must not outlive it. They are attached
    // before the caller can start a download, so no event is missed. The unique_ptr lets a test
    // destroy the downloader while an install runs.
    std::unique_ptr<ExternalHazardLayerDownloader> Downloader(const std::string& password = "pass") {
        auto downloader = std::make_unique<ExternalHazardLayerDownloader>(
            DatabaseDecompressier::Context{web, (root / "D").string()}, server.Url("/layers"), "user", password);
        downloader->OnCompleted.Subscribe([this](const HazardLayerDownloadCompleteArgs& args) {
            events.push_back("completed " + args.layerId.ToString() + " " + args.dlFilePath);
        });
        downloader->OnError.Subscribe([this](const HazardLayerDownloadErrorArgs& args) {
            events.push_back("error " + args.layerId.ToString() + " " + Message(args.exception));
        });
        downloader->OnCanceled.Subscribe([this] { events.push_back("canceled"); });
        return downloader;
    }
};

}  // namespace

TEST_F(ExternalHazardLayerDownloaderTest, InstallsTheLayerPackageWithBasicAuthorization) {
    auto downloader = Downloader();
    downloader->StartDownload(HazardLayerId(12), Folder(12));
    // No frame has run yet: the busy flag is set by the time StartDownload returns.
    EXPECT_TRUE(downloader->isDownloading());

    ASSERT_TRUE(loop.RunUntil([&] { return !events.empty(); }));

    // Comparing the whole list also proves that no error or cancel event came along with the
    // completion.
    EXPECT_EQ(events, std::vector<std::string>{"completed 12 " + Folder(12)});
    EXPECT_FALSE(downloader->isDownloading());
    EXPECT_TRUE(fs::exists(Folder(12) + "/12.db"));
    // The hash key request must carry the header as well as the archive request.
    for (const auto& request : server.Requests()) {
        EXPECT_EQ(request.Header("Authorization"), basicUserPass) << request.path;
    }
    // The search text leaves out the scheme word, so a logged header value is found with or
    // without it.
    for (const auto& line : testsupport::LogCapture::Current().Messages()) {
        EXPECT_EQ(line.find("dXNlcjpwYXNz"), std::string::npos) << line;
    }
}

TEST_F(ExternalHazardLayerDownloaderTest, AFailedInstallRaisesItsErrorWithTheStepMessage) {
    testsupport::LogCapture::Current().ExpectError("DBのダウンロードに失敗しました:");
    auto downloader = Downloader("wrong");
    downloader->StartDownload(HazardLayerId(12), Folder(12));
    ASSERT_TRUE(loop.RunUntil([&] { return !events.empty(); }));
    ASSERT_EQ(events.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test: the
    // layer id and step message must lead, while the status code may stand anywhere after them.
    EXPECT_EQ(events[0].rfind("error 12 DBのダウンロードに失敗しました:", 0), 0u) << events[0];
    EXPECT_NE(events[0].find("401"), std::string::npos) << events[0];
    EXPECT_FALSE(downloader->isDownloading());
}

TEST_F(ExternalHazardLayerDownloaderTest, ASecondAndThirdStartWhileBusyAreRejectedAfterADelay) {
    testsupport::LogCapture::Current().ExpectError("ダウンロード処理中です");
    // The unanswered hash key request keeps install 12 busy until ReleaseHeld, so both later
    // starts meet a running install.
    server.ServeHeld("/layers/12.zip.sha256", "c0ffee");
    auto downloader = Downloader();
    downloader->StartDownload(HazardLayerId(12), Folder(12));
    downloader->StartDownload(HazardLayerId(13), Folder(13));
    // Read with no frame run since the rejected start, so the difference below measures the delay
    // of that rejection on the scheduler's clock.
    const double started = loop.Scheduler().Time();

    ASSERT_TRUE(loop.RunUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"error 13 ダウンロード処理中です"});
    EXPECT_GE(loop.Scheduler().Time() - started, 0.1);
    // Rejecting 13 must not clear the flag that belongs to 12; the start of 14 then shows that the
    // downloader still refuses work.
    EXPECT_TRUE(downloader->isDownloading());

    downloader->StartDownload(HazardLayerId(14), Folder(14));
    ASSERT_TRUE(loop.RunUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events[1], "error 14 ダウンロード処理中です");

    server.ReleaseHeld();
    ASSERT_TRUE(loop.RunUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events[2], "completed 12 " + Folder(12));
    EXPECT_FALSE(fs::exists(Folder(13)));
}

TEST_F(ExternalHazardLayerDownloaderTest, CancelDownloadClearsTheFlagButTheInstallRunsToItsEvent) {
    auto downloader = Downloader();
    downloader->StartDownload(HazardLayerId(12), Folder(12));
    loop.RunFrame();
    downloader->CancelDownload();
    EXPECT_FALSE(downloader->isDownloading());

    ASSERT_TRUE(loop.RunUntil([&] { return !events.empty(); }));
    // A single completion, with no "canceled" entry: cancelling here changes what isDownloading
    // reports, not the outcome of the install.
    EXPECT_EQ(events, std::vector<std::string>{"completed 12 " + Folder(12)});
}

TEST_F(ExternalHazardLayerDownloaderTest, AStartAfterCancelDownloadWaitsForTheInstallStillRunningIntoTheFolder) {
    std::ifstream in(root / "12.zip", std::ios::binary);
    // Replaces the route from SetUp, so the first install stops at its archive request.
    server.ServeHeld("/layers/12.zip", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    auto downloader = Downloader();
    downloader->StartDownload(HazardLayerId(12), Folder(12));
    // Waits until the archive request has reached the server; cancelling earlier could leave the
    // request count below at zero.
    ASSERT_TRUE(loop.RunUntil([&] { return server.Requests().size() == 1; }));
    downloader->CancelDownload();

    downloader->StartDownload(HazardLayerId(12), Folder(12));
    loop.RunFrames(30);
    EXPECT_EQ(server.Requests().size(), 1u) << "the second install sends nothing while the first runs";
    EXPECT_TRUE(events.empty());

    server.ReleaseHeld();
    ASSERT_TRUE(loop.RunUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"completed 12 " + Folder(12), "completed 12 " + Folder(12)}));
    // The first: its archive and hash key; the second: the hash key to compare, its archive and hash key.
    const auto requests = server.Requests();
    std::vector<std::string> paths;
    for (const auto& request : requests) {
        paths.push_back(request.path);
    }
    // The exact order shows that the installs do not interleave: the first hash key request ends
    // install one, and the next opens install two.
    EXPECT_EQ(paths, (std::vector<std::string>{"/layers/12.zip", "/layers/12.zip.sha256", "/layers/12.zip.sha256",
                                               "/layers/12.zip", "/layers/12.zip.sha256"}));
    EXPECT_TRUE(fs::exists(Folder(12) + "/12.db"));
    std::vector<std::string> installed;
    for (const auto& entry : fs::directory_iterator(root / "D/db")) {
        installed.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order, so the names are sorted before comparing. The
    // exact list also shows that no working files remain beside the folder and its hash key.
    std::sort(installed.begin(), installed.end());
    EXPECT_EQ(installed, (std::vector<std::string>{"12", "12.sha256"}));
}

TEST_F(ExternalHazardLayerDownloaderTest, EmptyCredentialsSendNoAuthorization) {
    testsupport::LogCapture::Current().ExpectError("401");
    // Only the password is empty; the user name is still "user". One empty half is enough to leave
    // the header out.
    auto downloader = Downloader("");
    downloader->StartDownload(HazardLayerId(12), Folder(12));
    ASSERT_TRUE(loop.RunUntil([&] { return !events.empty(); }));
    // Without this check the loop below would pass even if nothing had been sent.
    ASSERT_FALSE(server.Requests().empty());
    for (const auto& request : server.Requests()) {
        EXPECT_FALSE(request.Header("Authorization")) << request.path;
    }
}

TEST_F(ExternalHazardLayerDownloaderTest, DestroyingTheDownloaderMidwayRaisesNothing) {
    auto downloader = Downloader();
    downloader->StartDownload(HazardLayerId(12), Folder(12));
    downloader.reset();
    // Gives leftover work 200 frames in which to reach a callback; the event list belongs to the
    // fixture and is still alive to record it.
    loop.RunFrames(200);
    EXPECT_TRUE(events.empty());
}
