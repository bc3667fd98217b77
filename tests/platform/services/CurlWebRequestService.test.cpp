/*
 * Runs the web request service against HTTP servers inside the test process and against local
 * files. Transfers move on while the frame loop runs, so a test starts a request and then runs
 * frames until it is done. SendAsync gives a task whose Result throws when the transfer failed,
 * which Fetch turns into an Outcome; Send gives an operation that can be polled for progress and
 * whose response carries the error itself. The tests cover headers, redirects, files, cancelling,
 * time limits and size limits.
 */
#include "platform/services/CurlWebRequestService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/testing/LocalHttpServer.h"
#include "platform/testing/WebRequestFrameLoop.h"

using namespace platform;

namespace {

class CurlWebRequestServiceTest : public ::testing::Test {
  protected:
    LocalHttpServer server;
    CurlWebRequestService web;
    // Drives the service declared above it, so the order of these members matters.
    WebRequestFrameLoop loop{web};
    std::filesystem::path folder;

    void SetUp() override {
        // Named after the running test, so tests do not share files. It is removed before it is
        // created because an aborted run may have left one behind.
        folder = std::filesystem::temp_directory_path() /
                 ("web-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Awaits the request through SendAsync; returns the response or the error it failed with.
    struct Outcome {
        std::optional<WebResponse> response;
        std::exception_ptr error;
    };
    // Runs frames until the task completes, then reads its result once. A failure is caught and
    // kept as an exception pointer, so exactly one of the two fields is set and the caller can
    // rethrow the error to look at its type.
    Outcome Fetch(WebRequest request, CancellationToken token = {}) {
        auto task = web.SendAsync(std::move(request), token);
        EXPECT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }));
        Outcome outcome;
        try {
            outcome.response = task.Result();
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    }

    // Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

std::string Text(const WebResponse& response) { return {response.data.begin(), response.data.end()}; }

}  // namespace

TEST_F(CurlWebRequestServiceTest, GetsToMemoryWithHeadersAndUserAgent) {
    server.Serve("/a.txt", "hello");
    WebRequest request(server.Url("/a.txt"));
    request.SetRequestHeader("X-Test", "one");
    // Header names are compared without regard to case, so this replaces the first value and the
    // server sees "two".
    request.SetRequestHeader("x-test", "two");

    const auto outcome = Fetch(request);

    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->responseCode, 200);
    EXPECT_EQ(Text(*outcome.response), "hello");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("X-Test"), "two");
    EXPECT_EQ(requests[0].Header("User-Agent"), CurlWebRequestService::userAgent);
}

TEST_F(CurlWebRequestServiceTest, NoContentIsASuccessWithoutBody) {
    server.Serve("/empty", "", 204);
    const auto outcome = Fetch(WebRequest(server.Url("/empty")));
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->responseCode, 204);
    EXPECT_TRUE(outcome.response->data.empty());
}

TEST_F(CurlWebRequestServiceTest, FailedTransfersFailWithStatusAndErrorText) {
    server.Serve("/gone", "not here", 404);
    std::string closedPort;
    {
        // Lives only inside this block. Once it is destroyed nothing listens on its port, which
        // leaves a URL whose connection is refused.
        LocalHttpServer closed;
        closedPort = closed.Url("/x");
    }
    // A status of 0 stands for a transfer that failed without an HTTP answer. The error part is
    // only a fragment of the message; "onnect" matches both "Connect" and "connect".
    struct Case {
        std::string name;
        std::string url;
        long status;
        std::string errorPart;
    };
    const Case cases[] = {
        {"http status", server.Url("/gone"), 404, "404 Not Found"},
        {"refused connection", closedPort, 0, "onnect"},
        {"missing file", WebRequest::ToAbsoluteUri((folder / "missing.bin").string()), 0, "file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = Fetch(WebRequest(c.url));
        ASSERT_TRUE(outcome.error);
        try {
            std::rethrow_exception(outcome.error);
        } catch (const HttpException& e) {
            EXPECT_EQ(e.StatusCode(), c.status);
            EXPECT_NE(std::string(e.what()).find(c.errorPart), std::string::npos) << e.what();
        }
    }
}

TEST_F(CurlWebRequestServiceTest, DownloadsStraightToAFileFromHttpAndFromFiles) {
    server.Serve("/pkg.zip", "zip bytes");
    WebRequest request(server.Url("/pkg.zip"));
    // With a file path set, the body goes to that file and the response's data stays empty.
    request.downloadFilePath = (folder / "copy.zip").string();
    const auto http = Fetch(request);
    ASSERT_TRUE(http.response);
    EXPECT_TRUE(http.response->data.empty());
    EXPECT_EQ(ReadFile(folder / "copy.zip"), "zip bytes");

    // A path with a space and non-ASCII letters reads back through its file URI.
    const auto source = folder / "源 file.txt";
    std::ofstream(source, std::ios::binary) << "local";
    const auto local = Fetch(WebRequest(WebRequest::ToAbsoluteUri(source.string())));
    ASSERT_TRUE(local.response);
    // A file has no HTTP status, yet a successful read reports 200, so callers can treat both
    // sources alike.
    EXPECT_EQ(local.response->responseCode, 200);
    EXPECT_EQ(Text(*local.response), "local");
}

TEST_F(CurlWebRequestServiceTest, ProgressIsReadableEachFrameUntilDone) {
    // The server keeps back the end of the body until ReleaseHeld. Progress can therefore pass one
    // half but not reach 1, which lets the test look at an unfinished transfer without a race.
    server.ServeHeld("/big", std::string(200000, 'x'));
    const auto operation = web.Send(WebRequest(server.Url("/big")));

    ASSERT_TRUE(loop.RunUntil([&] { return operation->DownloadProgress() >= 0.5f; }));
    EXPECT_FALSE(operation->IsDone());
    EXPECT_LT(operation->DownloadProgress(), 1.0f);

    server.ReleaseHeld();
    ASSERT_TRUE(loop.RunUntil([&] { return operation->IsDone(); }));
    EXPECT_EQ(operation->DownloadProgress(), 1.0f);
    auto completion = operation->Completion();
    ASSERT_TRUE(completion.IsCompleted());
    EXPECT_EQ(completion.Result().data.size(), 200000u);
}

TEST_F(CurlWebRequestServiceTest, CancellingTheTokenEndsTheAwaitAtOnce) {
    server.ServeHeld("/slow", std::string(1000, 'x'));
    CancellationTokenSource source;
    auto task = web.SendAsync(WebRequest(server.Url("/slow")), source.Token());
    // Gives the transfer a few frames to get going. The held body keeps it from completing by
    // itself.
    loop.RunFrames(3);
    ASSERT_FALSE(task.IsCompleted());

    source.Cancel();

    // No frame runs between Cancel and this check, so the task has to be completed inside Cancel
    // and not by the next update. The transfer must be gone from the running count as well.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(task.Result(), OperationCanceledException);
    EXPECT_EQ(web.RunningCount(), 0u);
}

TEST_F(CurlWebRequestServiceTest, TimeOutFailsTheTransfer) {
    server.ServeHeld("/slow", std::string(1000, 'x'));
    WebRequest request(server.Url("/slow"));
    // The held body is never released here, so only the time limit can end the transfer.
    request.timeoutSeconds = 0.2;
    const auto outcome = Fetch(request);
    ASSERT_TRUE(outcome.error);
    EXPECT_THROW(std::rethrow_exception(outcome.error), HttpException);
}

TEST_F(CurlWebRequestServiceTest, AServerThatGoesQuietFailsTheTransferAtItsStallLimit) {
    server.ServeStalled("/headers-only");
    server.ServeSilent("/silent");
    struct Case {
        std::string name;
        std::string path;
        long status;
    };
    // The status tells how far the answer got: 200 when the headers arrived before the silence, 0
    // when nothing did.
    const Case cases[] = {{"headers then nothing", "/headers-only", 200}, {"no answer at all", "/silent", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequest request(server.Url(c.path));
        request.stallSeconds = 0.3;
        const auto outcome = Fetch(request);
        ASSERT_TRUE(outcome.error);
        try {
            std::rethrow_exception(outcome.error);
        } catch (const HttpException& e) {
            EXPECT_EQ(e.StatusCode(), c.status);
            // The message quotes the request's own limit, 0.3 s here.
            EXPECT_STREQ(e.what(), "No data arrived for 0.3 s");
        }
        EXPECT_EQ(web.RunningCount(), 0u);
    }
}

TEST_F(CurlWebRequestServiceTest, ASlowAnswerThatKeepsSendingOutlastsTheStallLimit) {
    const std::string body(8000, 't');
    // Eight pieces 0.2 s apart: the whole answer takes longer than the limit, no pause does.
    server.ServeTrickle("/trickle", body, 8, std::chrono::milliseconds(200));
    WebRequest request(server.Url("/trickle"));
    // The limit applies to the silence since the last data, not to the whole transfer. Seven
    // pauses of 0.2 s between the pieces add up to 1.4 s, more than the 1 s limit, while a single
    // pause stays well under it.
    request.stallSeconds = 1;
    const auto outcome = Fetch(request);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(Text(*outcome.response), body);
}

TEST_F(CurlWebRequestServiceTest, BodiesAreCappedInMemoryAndInFiles) {
    constexpr std::uint64_t kMiB = 1 << 20;
    server.Serve("/exact", std::string(1024, 'k'));
    server.Serve("/one-over", std::string(1025, 'k'));
    server.ServeLarge("/endless", 256 * kMiB, false);
    server.ServeLarge("/package", 8 * kMiB, true);
    // The size is the number of bytes expected to be kept and is read only for cases that fit; the
    // others carry 0.
    struct Case {
        std::string name;
        std::string path;
        std::uint64_t cap;
        bool toFile;
        bool fits;
        std::uint64_t size;
    };
    const Case cases[] = {
        {"exactly the cap in memory", "/exact", 1024, false, true, 1024},
        {"one byte past an announced cap", "/one-over", 1024, false, false, 0},
        {"endless answer into memory", "/endless", kMiB, false, false, 0},
        {"package streamed to its file", "/package", 16 * kMiB, true, true, 8 * kMiB},
        {"endless answer into a file", "/endless", kMiB, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file name. The 8 MiB package is still there when the endless answer
        // starts, so staying within 1 MiB also shows that the old content is replaced.
        const auto file = folder / "body.bin";
        WebRequest request(server.Url(c.path), c.cap);
        if (c.toFile) {
            request.downloadFilePath = file.string();
        }
        // The server's count runs on across the cases, so the amount sent for this one is a
        // difference. For a 1 MiB cap it must stay below 33 MiB, far from the 256 MiB on offer,
        // which shows that the transfer was stopped and not read to its end and thrown away.
        const std::uint64_t sentBefore = server.LargeBytesSent();
        // Uses Send rather than Fetch because a response over the limit is inspected here as a
        // value, with its result and error text.
        const auto operation = web.Send(request);
        ASSERT_TRUE(loop.RunUntil([&] { return operation->IsDone(); }));
        const WebResponse response = operation->Completion().Result();
        // The call for the file's size throws when there is no file, so the case that is cut off
        // must leave one too.
        const std::uint64_t kept =
            c.toFile ? std::filesystem::file_size(file) : static_cast<std::uint64_t>(response.data.size());
        if (c.fits) {
            EXPECT_TRUE(response.IsSuccess()) << response.error;
            EXPECT_EQ(kept, c.size);
            continue;
        }
        EXPECT_EQ(response.result, WebResponse::Result::DataProcessingError);
        EXPECT_EQ(response.error, "The answer is larger than its limit of " + std::to_string(c.cap) + " bytes");
        EXPECT_TRUE(response.data.empty());
        EXPECT_LE(kept, c.cap);
        // What the server could hand over before the transfer stopped: the cap and the sockets' buffers.
        EXPECT_LT(server.LargeBytesSent() - sentBefore, c.cap + 32 * kMiB);
    }
}

TEST_F(CurlWebRequestServiceTest, RefusesRequestsItCannotSendWithoutEchoingHeaderValues) {
    WebRequest injected(server.Url("/a"));
    // The line break would end this header and start a second one. The value is accepted here and
    // refused by Send.
    injected.SetRequestHeader("AUTHORIZATION", "Basic c2VjcmV0\r\nX-Evil: 1");
    try {
        web.Send(injected);
        FAIL() << "header injection accepted";
    } catch (const ArgumentException& e) {
        // The exception's text may end up in logs, so it must not contain the credentials from the
        // header value.
        EXPECT_EQ(std::string(e.what()).find("c2VjcmV0"), std::string::npos);
    }
    EXPECT_THROW(web.Send(WebRequest("ftp://127.0.0.1/a")), ArgumentException);
    EXPECT_THROW(web.Send(WebRequest("not a url")), ArgumentException);
    // The refusals happen before anything is sent, so the server has seen no request.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(CurlWebRequestServiceTest, RedirectToAnotherHostDropsTheAuthorizationHeader) {
    LocalHttpServer other;
    other.Serve("/target", "moved");
    const std::string otherUrl = other.Url("/target");
    // Cuts the other server's URL at its last colon, which leaves ":port/target", and puts
    // localhost in front. The redirect thus names a different host and port than the first
    // request.
    server.ServeRedirect("/start", "http://localhost" + otherUrl.substr(otherUrl.rfind(':')));
    WebRequest request(server.Url("/start"));
    request.SetRequestHeader("AUTHORIZATION", "Basic dXNlcjpwYXNz");

    const auto outcome = Fetch(request);

    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(Text(*outcome.response), "moved");
    // The first server must still get the header; otherwise its absence at the second would prove
    // nothing.
    EXPECT_EQ(server.Requests().at(0).Header("Authorization"), "Basic dXNlcjpwYXNz");
    ASSERT_EQ(other.Requests().size(), 1u);
    EXPECT_FALSE(other.Requests()[0].Header("Authorization"));
}

TEST(WebRequestUriTest, UrlsStayAndPathsBecomeFileUris) {
    EXPECT_EQ(WebRequest::ToAbsoluteUri("https://example.org/db/1.zip"), "https://example.org/db/1.zip");
    EXPECT_EQ(WebRequest::ToAbsoluteUri("file:///tmp/a.zip"), "file:///tmp/a.zip");
    // The ".." step is resolved first, giving /tmp/a b#1.zip, and then the space becomes %20 and
    // the hash %23. Left as it is, the hash would begin a URI fragment and cut the file name
    // short.
    EXPECT_EQ(WebRequest::ToAbsoluteUri("/tmp/x/../a b#1.zip"), "file:///tmp/a%20b%231.zip");
    // A relative path is taken from the current working directory.
    EXPECT_EQ(WebRequest::ToAbsoluteUri("rel/a.zip"),
              "file://" + (std::filesystem::current_path() / "rel/a.zip").generic_string());
}
