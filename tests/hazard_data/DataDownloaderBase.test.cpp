/*
 * Runs the transfer of DataDownloaderBase against a local HTTP server and checks its result, its
 * progress and its cancellation sources. A test starts the task, lets the frame loop run until the
 * task completes, and then reads Result, which returns the body or throws. The list of
 * cancellation sources shows whether a transfer has been tidied up: success empties it, while a
 * failure leaves its entry until CancelDownload.
 */
#include "hazard_data/DataDownloaderBase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/LocalHttpServer.h"
#include "platform/testing/WebRequestFrameLoop.h"

using namespace QUVO_Base;

namespace {

// Exposes the protected transfer and records the progress it passes on.
class ProbeDownloader : public DataDownloaderBase<bool, std::string> {
  public:
    using DataDownloaderBase::DataDownloaderBase;
    using DataDownloaderBase::ExecuteRequestToGetTaskAsync;
    using DataDownloaderBase::requestCancelTaskSrcs;
    std::vector<float> progress;
    // Keeps each value in order, so a test can wait for the final 1.0.
    void WebRequestProgress(float prog) override { progress.push_back(prog); }
};

class DataDownloaderBaseTest : public ::testing::Test {
  protected:
    platform::LocalHttpServer server;
    platform::CurlWebRequestService web;
    // The loop drives web and the downloader sends through it, so web has to be declared before
    // both.
    platform::WebRequestFrameLoop loop{web};
    ProbeDownloader downloader{web};

    // Runs a transfer to its end. nullopt means the answer had no content, while a failed transfer
    // throws from Result.
    std::optional<std::vector<std::uint8_t>> Get(const std::string& path) {
        auto task = downloader.ExecuteRequestToGetTaskAsync(platform::WebRequest(server.Url(path)));
        EXPECT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
};

}  // namespace

TEST_F(DataDownloaderBaseTest, ABodyOf200ComesAfterTheFinalProgressAndADelay) {
    server.Serve("/tile.png", "png");
    auto task = downloader.ExecuteRequestToGetTaskAsync(platform::WebRequest(server.Url("/tile.png")));
    // Stops at the moment the final progress is reported, so the time that passes until completion
    // can be measured separately.
    ASSERT_TRUE(loop.RunUntil([&] { return !downloader.progress.empty() && downloader.progress.back() == 1.0f; }));
    const double reported = loop.Scheduler().Time();
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }));

    // At least 0.2 seconds of scheduler time lie between the final progress and the result. The
    // tiny allowance absorbs rounding in the subtraction.
    EXPECT_GE(loop.Scheduler().Time() - reported, 0.2 - 1e-9);
    EXPECT_EQ(task.Result(), (std::vector<std::uint8_t>{'p', 'n', 'g'}));
    EXPECT_TRUE(downloader.requestCancelTaskSrcs.empty());
}

TEST_F(DataDownloaderBaseTest, NoContentYieldsNothingAndReleasesItsSource) {
    server.Serve("/empty", "", 204);
    EXPECT_EQ(Get("/empty"), std::nullopt);
    EXPECT_TRUE(downloader.requestCancelTaskSrcs.empty());
}

TEST_F(DataDownloaderBaseTest, AnHttpErrorFailsAndKeepsItsSourceUntilCancelDownload) {
    auto task = downloader.ExecuteRequestToGetTaskAsync(platform::WebRequest(server.Url("/missing")));
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_THROW(task.Result(), platform::HttpException);
    // The failed transfer's source is still listed, so an owner has to call CancelDownload after
    // an error to clear it.
    EXPECT_EQ(downloader.requestCancelTaskSrcs.size(), 1u);
    downloader.CancelDownload();
    EXPECT_TRUE(downloader.requestCancelTaskSrcs.empty());
}

TEST_F(DataDownloaderBaseTest, CancelDownloadCancelsTheRunningTransfer) {
    server.ServeHeld("/slow", std::string(1000, 'x'));
    auto task = downloader.ExecuteRequestToGetTaskAsync(platform::WebRequest(server.Url("/slow")));
    // Two frames get the transfer started, and the held answer keeps it from finishing on its own.
    loop.RunFrames(2);
    downloader.CancelDownload();
    // No frame runs after CancelDownload, so the task has to complete within that call.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(task.Result(), platform::OperationCanceledException);
    EXPECT_FALSE(downloader.isDownloading());
}
