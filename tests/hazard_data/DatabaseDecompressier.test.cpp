#include "hazard_data/DatabaseDecompressier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "hazard_data/support/TestZip.h"
#include "platform/core/Exceptions.h"
#include "platform/testing/LocalHttpServer.h"
#include "platform/testing/WebRequestFrameLoop.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// P holds the packages, D is the data folder with the installed databases below D/db.
class DatabaseDecompressierTest : public ::testing::Test {
  protected:
    platform::LocalHttpServer server;
    platform::CurlWebRequestService web;
    platform::WebRequestFrameLoop loop{web};
    fs::path root, packages, data, installed, installedHash;

    void SetUp() override {
        root = fs::temp_directory_path() /
               ("install-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        packages = root / "P";
        data = root / "D";
        installed = data / "db" / "main";
        installedHash = data / "db" / "main.sha256";
        fs::create_directories(packages);
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(root); }

    DatabaseDecompressier::Context Context() { return {web, data.string()}; }

    fs::path Package(const std::string& dbEntry = "main.db", const std::string& hashKey = "ab12") {
        const auto zip = packages / "main.zip";
        testsupport::TestZip(zip.string()).File(dbEntry, "sqlite").File("icons/a.png", "png").Close();
        Write(packages / "main.zip.sha256", hashKey);
        return zip;
    }

    // Runs Execute to its end; returns the message it failed with, or "" on success.
    std::string Execute(const std::string& source, std::optional<std::string> authorization = std::nullopt) {
        auto task = DatabaseDecompressier::Execute(Context(), source, installed.string(), std::move(authorization));
        EXPECT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }));
        try {
            task.Result();
            return "";
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    bool CheckUpdate(const std::string& installedKey, const std::string& sourceKey) {
        Write(packages / "src.sha256", sourceKey);
        Write(data / "dst.sha256", installedKey);
        auto task = DatabaseDecompressier::CheckUpdate(Context(), (packages / "src.sha256").string(),
                                                       (data / "dst.sha256").string(), std::nullopt);
        EXPECT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }

    bool TemporaryArchiveExists() const { return fs::exists(data / "_tmp_main.zip"); }
};

}  // namespace

TEST_F(DatabaseDecompressierTest, FirstStartInstallsThePackageAndItsHashKey) {
    const auto zip = Package();
    auto check = DatabaseDecompressier::CheckUpdate(Context(), zip.string() + ".sha256", installedHash.string(), {});
    ASSERT_TRUE(loop.RunUntil([&] { return check.IsCompleted(); }));
    EXPECT_TRUE(check.Result());

    EXPECT_EQ(Execute(zip.string()), "");

    EXPECT_EQ(Read(installed / "main.db"), "sqlite");
    EXPECT_EQ(Read(installed / "icons/a.png"), "png");
    EXPECT_EQ(Read(installedHash), "ab12");
    EXPECT_FALSE(TemporaryArchiveExists());
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("MainDBの更新に成功しました"));
}

TEST_F(DatabaseDecompressierTest, AnUnchangedPackageIsInstalledAgainFromScratch) {
    const auto zip = Package("main.db", "AB-12");
    ASSERT_EQ(Execute(zip.string()), "");
    Write(installed / "stale.txt", "from the old install");
    Write(installedHash, "ab12");

    auto check = DatabaseDecompressier::CheckUpdate(Context(), zip.string() + ".sha256", installedHash.string(), {});
    ASSERT_TRUE(loop.RunUntil([&] { return check.IsCompleted(); }));
    EXPECT_FALSE(check.Result());

    EXPECT_EQ(Execute(zip.string()), "");
    EXPECT_FALSE(fs::exists(installed / "stale.txt"));
    EXPECT_EQ(Read(installed / "main.db"), "sqlite");
    EXPECT_EQ(Read(installedHash), "AB-12");
}

TEST_F(DatabaseDecompressierTest, HashKeysCompareAfterNormalisation) {
    EXPECT_FALSE(CheckUpdate("AB-CD-EF-01", "abcdef01"));
    EXPECT_TRUE(CheckUpdate("abcdef01\n", "abcdef01"));
    EXPECT_TRUE(CheckUpdate("abcdef01", "abcdef02"));
    EXPECT_TRUE(CheckUpdate("\xFF\xFE", "\xFF\xFE"));
}

TEST_F(DatabaseDecompressierTest, ADatabaseInASubfolderFailsTheUnpackAndLeavesNothing) {
    const auto zip = Package("data/main.db");
    EXPECT_EQ(Execute(zip.string()), "DBの解凍に失敗しました:解凍後フォルダにDBが存在しません:");
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_FALSE(fs::exists(installedHash));
    EXPECT_FALSE(TemporaryArchiveExists());
}

TEST_F(DatabaseDecompressierTest, AMissingSourceHashKeyInstallsThenFailsOnTheHashKey) {
    const auto zip = Package();
    fs::remove(packages / "main.zip.sha256");
    const std::string message = Execute(zip.string());
    EXPECT_NE(message, "");
    EXPECT_EQ(message.find("DB"), std::string::npos) << message;
    EXPECT_EQ(Read(installed / "main.db"), "sqlite");
    EXPECT_TRUE(TemporaryArchiveExists());
}

TEST_F(DatabaseDecompressierTest, AFailedTransferLeavesTheInstallationUntouched) {
    ASSERT_EQ(Execute(Package().string()), "");
    const std::string message = Execute(server.Url("/db/main.zip"));
    EXPECT_EQ(message.rfind("DBのダウンロードに失敗しました:", 0), 0u) << message;
    EXPECT_NE(message.find("404"), std::string::npos) << message;
    EXPECT_EQ(Read(installed / "main.db"), "sqlite");
    EXPECT_EQ(Read(installedHash), "ab12");
}

TEST_F(DatabaseDecompressierTest, TheAuthorizationGoesToEverySourceRequestAndOnlyWhenNotEmpty) {
    const auto zip = Package();
    server.Serve("/db/main.zip", Read(zip));
    server.Serve("/db/main.zip.sha256", "ab12");

    EXPECT_EQ(Execute(server.Url("/db/main.zip"), "Basic dXNlcjpwYXNz"), "");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);  // nothing installed yet: the archive and the hash key, no comparison
    for (const auto& request : requests) {
        EXPECT_EQ(request.Header("AUTHORIZATION"), "Basic dXNlcjpwYXNz") << request.path;
    }

    EXPECT_EQ(Execute(server.Url("/db/main.zip"), ""), "");
    requests = server.Requests();
    ASSERT_EQ(requests.size(), 5u);  // the comparison's hash key, the archive, the hash key
    for (size_t i = 2; i < requests.size(); ++i) {
        EXPECT_FALSE(requests[i].Header("AUTHORIZATION")) << requests[i].path;
    }
}

TEST_F(DatabaseDecompressierTest, ACraftedArchiveIsRefusedAtTheUnpackWithItsCleanUp) {
    testsupport::TestZip(Package().string()).File("main.db", "x").File("../../escaped.txt", "x").Close();
    const std::string message = Execute((packages / "main.zip").string());
    EXPECT_EQ(message.rfind("DBの解凍に失敗しました:", 0), 0u) << message;
    EXPECT_FALSE(fs::exists(root / "escaped.txt"));
    EXPECT_FALSE(fs::exists(data / "escaped.txt"));
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_FALSE(TemporaryArchiveExists());
}

TEST_F(DatabaseDecompressierTest, AnArchiveOverTheUnpackLimitIsRefused) {
    const auto zip = packages / "main.zip";
    testsupport::TestZip(zip.string()).File("main.db", std::string(2 << 20, '\0')).Close();
    Write(packages / "main.zip.sha256", "ab12");
    auto context = Context();
    context.maxUnpackedBytes = 1 << 20;
    auto task = DatabaseDecompressier::Execute(context, zip.string(), installed.string(), std::nullopt);
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_THROW(task.Result(), platform::Exception);
    EXPECT_FALSE(fs::exists(installed));
}

TEST_F(DatabaseDecompressierTest, EndlessAnswersStopAtTheHashKeyAndArchiveCaps) {
    constexpr std::uint64_t kMiB = 1 << 20;
    ASSERT_EQ(Execute(Package().string()), "");
    server.ServeLarge("/db/main.zip.sha256", 256 * kMiB, false);
    server.ServeLarge("/db/main.zip", 256 * kMiB, false);

    auto check = DatabaseDecompressier::CheckUpdate(Context(), server.Url("/db/main.zip.sha256"),
                                                    installedHash.string(), std::nullopt);
    ASSERT_TRUE(loop.RunUntil([&] { return check.IsCompleted(); }));
    EXPECT_TRUE(check.Result());

    auto context = Context();
    context.maxUnpackedBytes = kMiB;
    auto task = DatabaseDecompressier::Execute(context, server.Url("/db/main.zip"), installed.string(), std::nullopt);
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }));
    try {
        task.Result();
        ADD_FAILURE() << "an endless archive was accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "DBのダウンロードに失敗しました:The answer is larger than its limit of 1048576 bytes");
    }
    EXPECT_LE(fs::file_size(data / "_tmp_main.zip"), kMiB);
    EXPECT_EQ(Read(installed / "main.db"), "sqlite");

    // The hash key that is fetched after the archive has its own cap.
    server.Serve("/db/main.zip", Read(packages / "main.zip"));
    EXPECT_EQ(Execute(server.Url("/db/main.zip")), "The answer is larger than its limit of 1024 bytes");
    EXPECT_LE(fs::file_size(installedHash), 1024u);
    // Each endless answer stopped at its cap and the sockets' buffers.
    EXPECT_LT(server.LargeBytesSent(), 4 * 32 * kMiB);
}
