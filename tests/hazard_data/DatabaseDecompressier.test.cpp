/*
 * Installs packed databases into a temporary data folder and checks what is on disk after success,
 * failure, cancellation and a killed run. Execute fetches an archive from a path or URL, unpacks
 * and checks it in a staged folder, swaps that with the installed one, and finally stores the
 * package's hash key. CheckUpdate compares the source's key with the installed one. Until the
 * swap, a failure must leave the old database and key as they were; after it, a key that cannot be
 * fetched leaves the new database without one. Leftovers shows whether any working file remained.
 */
#include "hazard_data/DatabaseDecompressier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "hazard_data/HazardTestDb.h"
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

// Writes the archive to the given path and returns its bytes, ready to be served over HTTP.
std::string ZipBytes(const fs::path& zip, const std::vector<std::pair<std::string, std::string>>& entries) {
    testsupport::TestZip archive(zip.string());
    for (const auto& [name, content] : entries) {
        archive.File(name, content);
    }
    // The bytes are read back from disk, so the archive has to be finished first.
    archive.Close();
    return Read(zip);
}

// A database of the full schema whose one colour row tells the package apart.
std::string Database(const std::string& version) {
    // The version goes into the SQL text unescaped, so it must not contain a quote. Different
    // versions give different files, which lets tests compare whole databases.
    return hazardtest::HazardTestDb::FileBytes("INSERT INTO poly_lyr_attr VALUES (1, '" + version + "', '', '');");
}

// P holds the packages, D is the data folder with the installed databases below D/db.
class DatabaseDecompressierTest : public ::testing::Test {
  protected:
    platform::LocalHttpServer server;
    platform::CurlWebRequestService web;
    // The loop refers to web and must stay below it.
    platform::WebRequestFrameLoop loop{web};
    fs::path root, packages, data, installed, installedHash;

    void SetUp() override {
        // The test's name in the path gives each test its own folder. Removing it first clears
        // what an aborted earlier run left there.
        root = fs::temp_directory_path() /
               ("install-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        packages = root / "P";
        data = root / "D";
        installed = data / "db" / "main";
        // The key lies beside the installed folder, not in it, so swapping the folder does not
        // touch it.
        installedHash = data / "db" / "main.sha256";
        fs::create_directories(packages);
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(root); }

    DatabaseDecompressier::Context Context() { return {web, data.string()}; }

    const std::string db = Database("v1");

    // Replaces main.zip and its key file on each call. The default package is valid and holds the
    // v1 database at the top level.
    fs::path Package(const std::string& dbEntry = "main.db", const std::string& hashKey = "ab12") {
        const auto zip = packages / "main.zip";
        ZipBytes(zip, {{dbEntry, db}, {"icons/a.png", "png"}});
        Write(packages / "main.zip.sha256", hashKey);
        return zip;
    }

    // Runs Execute to its end; returns the message it failed with, or "" on success.
    std::string Execute(const std::string& source, std::optional<std::string> authorization = std::nullopt) {
        // A cancellation would be turned into text here as well, so tests that care about the
        // exception's type call DatabaseDecompressier directly.
        auto task = DatabaseDecompressier::Execute(Context(), source, installed.string(), std::move(authorization));
        // An ASSERT needs a function returning void, so a timeout is only recorded here and the
        // code goes on to Result.
        EXPECT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }));
        try {
            task.Result();
            return "";
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    // Takes the installed key first, whereas DatabaseDecompressier::CheckUpdate takes the source
    // first.
    bool CheckUpdate(const std::string& installedKey, const std::string& sourceKey) {
        Write(packages / "src.sha256", sourceKey);
        Write(data / "dst.sha256", installedKey);
        auto task = DatabaseDecompressier::CheckUpdate(Context(), (packages / "src.sha256").string(),
                                                       (data / "dst.sha256").string(), std::nullopt);
        EXPECT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }

    bool TemporaryArchiveExists() const { return fs::exists(data / "_tmp_main.zip"); }
    // The temporary archive, the staged folder, the fetched hash key or the folder moved aside.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> found;
        // These names derive from the installed folder main, so a test that installs elsewhere
        // would need other paths.
        for (const auto& path :
             {data / "_tmp_main.zip", data / "db/_tmp_main", data / "db/_tmp_main.sha256", data / "db/_old_main"}) {
            if (fs::exists(path)) {
                found.push_back(path.filename().string());
            }
        }
        return found;
    }
};

}  // namespace

TEST_F(DatabaseDecompressierTest, FirstStartInstallsThePackageAndItsHashKey) {
    const auto zip = Package();
    auto check = DatabaseDecompressier::CheckUpdate(Context(), zip.string() + ".sha256", installedHash.string(), {});
    ASSERT_TRUE(loop.RunUntil([&] { return check.IsCompleted(); }));
    // No key is installed yet, and that alone counts as an update.
    EXPECT_TRUE(check.Result());

    EXPECT_EQ(Execute(zip.string()), "");

    // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
    EXPECT_TRUE(Read(installed / "main.db") == db);
    EXPECT_EQ(Read(installed / "icons/a.png"), "png");
    EXPECT_EQ(Read(installedHash), "ab12");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("MainDBの更新に成功しました"));
}

TEST_F(DatabaseDecompressierTest, AnUnchangedPackageIsInstalledAgainFromScratch) {
    const auto zip = Package("main.db", "AB-12");
    ASSERT_EQ(Execute(zip.string()), "");
    // This file is in no package, so its absence later proves that the folder was replaced and not
    // unpacked over.
    Write(installed / "stale.txt", "from the old install");
    Write(installedHash, "ab12");

    auto check = DatabaseDecompressier::CheckUpdate(Context(), zip.string() + ".sha256", installedHash.string(), {});
    ASSERT_TRUE(loop.RunUntil([&] { return check.IsCompleted(); }));
    // "AB-12" from the package equals the installed "ab12" once hyphens and case are ignored.
    EXPECT_FALSE(check.Result());

    // Execute installs even when the keys match; whether to call it is left to the caller of
    // CheckUpdate.
    EXPECT_EQ(Execute(zip.string()), "");
    EXPECT_FALSE(fs::exists(installed / "stale.txt"));
    EXPECT_TRUE(Read(installed / "main.db") == db);
    // The key is stored as the source wrote it, not in its normalised form.
    EXPECT_EQ(Read(installedHash), "AB-12");
}

TEST_F(DatabaseDecompressierTest, HashKeysCompareAfterNormalisation) {
    EXPECT_FALSE(CheckUpdate("AB-CD-EF-01", "abcdef01"));
    // A trailing line break is not removed by the normalisation, so these keys differ.
    EXPECT_TRUE(CheckUpdate("abcdef01\n", "abcdef01"));
    EXPECT_TRUE(CheckUpdate("abcdef01", "abcdef02"));
    // The same two bytes on both sides still report an update, because they are not valid UTF-8
    // text.
    EXPECT_TRUE(CheckUpdate("\xFF\xFE", "\xFF\xFE"));
}

TEST_F(DatabaseDecompressierTest, ADatabaseInASubfolderFailsTheUnpackAndLeavesNothing) {
    // The archive itself is valid, but main.db is expected directly below the unpacked folder.
    const auto zip = Package("data/main.db");
    EXPECT_EQ(Execute(zip.string()), "DBの解凍に失敗しました:解凍後フォルダにDBが存在しません:");
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_FALSE(fs::exists(installedHash));
    EXPECT_FALSE(TemporaryArchiveExists());
}

TEST_F(DatabaseDecompressierTest, AMissingSourceHashKeyInstallsTheDatabaseAndKeepsNoKey) {
    const auto zip = Package();
    fs::remove(packages / "main.zip.sha256");
    const std::string message = Execute(zip.string());
    EXPECT_NE(message, "");
    // Failures of the download and of the unpack start with "DB". This one comes from the key,
    // after the database is already in place.
    EXPECT_EQ(message.find("DB"), std::string::npos) << message;
    EXPECT_TRUE(Read(installed / "main.db") == db);
    // Without a stored key the next CheckUpdate reports an update, so the package is tried again.
    EXPECT_FALSE(fs::exists(installedHash));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(DatabaseDecompressierTest, AFailedTransferLeavesTheInstallationUntouched) {
    ASSERT_EQ(Execute(Package().string()), "");
    // The server has no such path and answers 404.
    const std::string message = Execute(server.Url("/db/main.zip"));
    // rfind with position 0 returns 0 just when the message starts with this text.
    EXPECT_EQ(message.rfind("DBのダウンロードに失敗しました:", 0), 0u) << message;
    EXPECT_NE(message.find("404"), std::string::npos) << message;
    EXPECT_TRUE(Read(installed / "main.db") == db);
    EXPECT_EQ(Read(installedHash), "ab12");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// Each package, served by the local server, fails the update and leaves the installed version and its hash key
// as they were, with nothing left beside them.
TEST_F(DatabaseDecompressierTest, AHostilePackageLeavesTheInstalledVersionAndItsHashKey) {
    // Installed once for all cases, so damage done by one of them would also show in those that
    // follow.
    ASSERT_EQ(Execute(Package("main.db", "v1-key").string()), "");
    const std::string goodZip = ZipBytes(root / "good.zip", {{"main.db", Database("v2")}, {"icons/a.png", "v2"}});
    // This one is a real SQLite file, so it gets past the file format and has to fail on the
    // missing table poly_rtree.
    const std::string bareDb = hazardtest::HazardTestDb::FileBytes("CREATE TABLE poly (x);", false);
    struct Case {
        const char* name;
        std::string archive;
        const char* messageStart;
        const char* messagePart;
    };
    // The cases go from bytes that are no archive to archives whose database is misplaced or
    // unusable, so each is stopped by a later check. A ZIP keeps its directory at the end, which
    // is why cutting it in half makes it unreadable. The HTML page comes with status 200, so the
    // status alone cannot give it away.
    const std::vector<Case> cases = {
        {"not a ZIP", "just some text", "DBの解凍に失敗しました:", "ZIP"},
        {"an HTML page with 200", "<!DOCTYPE html><html><body>Please log in</body></html>",
         "DBの解凍に失敗しました:", "ZIP"},
        {"a ZIP cut short", goodZip.substr(0, goodZip.size() / 2), "DBの解凍に失敗しました:", "ZIP"},
        {"no database at the top", ZipBytes(root / "sub.zip", {{"data/main.db", Database("v2")}}),
         "DBの解凍に失敗しました:", "解凍後フォルダにDBが存在しません:"},
        {"a database that is no SQLite file", ZipBytes(root / "text.zip", {{"main.db", std::string(4096, 'x')}}),
         "DBの解凍に失敗しました:", "file is not a database"},
        {"a database without the tables", ZipBytes(root / "bare.zip", {{"main.db", bareDb}}),
         "DBの解凍に失敗しました:", "poly_rtree"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/db/main.zip", c.archive);
        // The key is valid and new in each case, so finding "v1-key" afterwards shows that it was
        // not stored for a refused package.
        server.Serve("/db/main.zip.sha256", "v2-key");

        const std::string message = Execute(server.Url("/db/main.zip"));

        EXPECT_EQ(message.rfind(c.messageStart, 0), 0u) << message;
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
        EXPECT_TRUE(Read(installed / "main.db") == db);
        EXPECT_EQ(Read(installed / "icons/a.png"), "png");
        EXPECT_EQ(Read(installedHash), "v1-key");
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
}

// A checked package is installed whatever its hash key's answer; only a 200 answer is kept as the key.
TEST_F(DatabaseDecompressierTest, AHashKeyAnsweredWithoutOkIsNeverStored) {
    const std::string v2 = Database("v2");
    const std::string goodZip = ZipBytes(root / "good.zip", {{"main.db", v2}});
    // 404 is an error and 203 a success other than 200; neither body may become the key.
    for (const int status : {404, 203}) {
        SCOPED_TRACE(status);
        // Puts v1 and its key back in each round, so the missing key at the end is one that this
        // install removed.
        ASSERT_EQ(Execute(Package("main.db", "v1-key").string()), "");
        server.Serve("/db/main.zip", goodZip);
        server.Serve("/db/main.zip.sha256", "<html>v2-key</html>", status);

        const std::string message = Execute(server.Url("/db/main.zip"));

        EXPECT_NE(message.find(std::to_string(status)), std::string::npos) << message;
        EXPECT_TRUE(Read(installed / "main.db") == v2);
        // The old key must go as well, since it belongs to v1 and v2 is now installed.
        EXPECT_FALSE(fs::exists(installedHash));
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
}

// The request service going away (the app quitting) stops a running install as a cancellation, not a failure:
// nothing is swapped and nothing is left, whether it waited for the hash key or for the archive.
TEST_F(DatabaseDecompressierTest, AnInstallStoppedByItsRequestsEndingChangesNothing) {
    const std::string goodZip = ZipBytes(root / "good.zip", {{"main.db", Database("v2")}});
    // With a version installed, Execute asks for the key first to compare it, so a silent key
    // stops the run before the archive is requested. In the second round the key answers and the
    // archive hangs.
    for (const bool archiveHangs : {false, true}) {
        SCOPED_TRACE(archiveHangs ? "waiting for the archive" : "waiting for the hash key");
        ASSERT_EQ(Execute(Package("main.db", "v1-key").string()), "");
        platform::LocalHttpServer hanging;
        if (archiveHangs) {
            hanging.Serve("/db/main.zip.sha256", "v2-key");
            hanging.ServeSilent("/db/main.zip");
        } else {
            hanging.ServeSilent("/db/main.zip.sha256");
            hanging.Serve("/db/main.zip", goodZip);
        }
        // A service of its own, held by pointer, can be destroyed in the middle of the install
        // while the fixture's service lives on.
        auto service = std::make_unique<platform::CurlWebRequestService>();
        std::optional<platform::WebRequestFrameLoop> serviceLoop(*service);
        auto task = DatabaseDecompressier::Execute({*service, data.string()}, hanging.Url("/db/main.zip"),
                                                   installed.string(), {});
        serviceLoop->RunFrames(10);
        // Had the install already ended, the cancellation below would prove nothing.
        ASSERT_FALSE(task.IsCompleted());

        // The loop refers to the service and has to go first.
        serviceLoop.reset();
        service.reset();

        // No loop is left to run frames, so the task must have been completed by the destruction
        // itself.
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_THROW(task.Result(), platform::OperationCanceledException);
        EXPECT_TRUE(Read(installed / "main.db") == db);
        EXPECT_EQ(Read(installedHash), "v1-key");
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
        // Lets go of the request that is still held before the server is destroyed at the end of
        // the round.
        hanging.ReleaseHeld();
    }
}

TEST_F(DatabaseDecompressierTest, AnInstallClearsWhatAKilledInstallIntoItsFolderLeft) {
    const auto zip = Package();
    ASSERT_EQ(Execute(zip.string()), "");
    // Killed after moving the installed folder aside, before the new one took its name.
    fs::rename(installed, data / "db/_old_main");
    // Half-written versions of the three other working files, so that each kind Leftovers knows is
    // present.
    fs::create_directories(data / "db/_tmp_main/icons");
    Write(data / "db/_tmp_main/main.db", "half written");
    Write(data / "db/_tmp_main.sha256", "half");
    Write(data / "_tmp_main.zip", "half");

    // The download fails with 404 on purpose: the old version has to come back even when no new
    // one can take its place.
    const std::string message = Execute(server.Url("/db/main.zip"));

    EXPECT_EQ(message.rfind("DBのダウンロードに失敗しました:", 0), 0u) << message;
    EXPECT_TRUE(Read(installed / "main.db") == db) << "the installed version is put back";
    EXPECT_EQ(Read(installedHash), "ab12");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});

    // A staged folder left behind does not stop the next install.
    fs::create_directories(data / "db/_tmp_main");
    Write(data / "db/_tmp_main/main.db", "half written");
    EXPECT_EQ(Execute(zip.string()), "");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(DatabaseDecompressierTest, AFolderPathThatEndsInNoFolderNameIsRefusedWithNothingRemoved) {
    const auto zip = Package();
    ASSERT_EQ(Execute(zip.string()), "");
    // The last path component is "..", "." or empty in these targets. Taken literally, the first
    // one means D/db itself, so clearing it would remove the database together with its key.
    for (const std::string& target :
         {(installed / "..").string(), (installed / ".").string(), installed.string() + "/", std::string()}) {
        SCOPED_TRACE(target);
        auto task = DatabaseDecompressier::Execute(Context(), zip.string(), target, std::nullopt);
        ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }));
        // The refusal has its own exception type, apart from the download and unpack failures.
        EXPECT_THROW(task.Result(), platform::ArgumentException);
    }
    EXPECT_TRUE(Read(installed / "main.db") == db);
    EXPECT_EQ(Read(installedHash), "ab12");
    EXPECT_TRUE(fs::exists(packages / "main.zip"));
}

TEST_F(DatabaseDecompressierTest, TheAuthorizationGoesToEverySourceRequestAndOnlyWhenNotEmpty) {
    const auto zip = Package();
    server.Serve("/db/main.zip", Read(zip));
    server.Serve("/db/main.zip.sha256", "ab12");

    EXPECT_EQ(Execute(server.Url("/db/main.zip"), "Basic dXNlcjpwYXNz"), "");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);  // nothing installed yet: the archive and the hash key, no comparison
    // The key request needs the header as much as the archive does, since both come from the same
    // protected source.
    for (const auto& request : requests) {
        EXPECT_EQ(request.Header("AUTHORIZATION"), "Basic dXNlcjpwYXNz") << request.path;
    }

    // An empty value must be left out entirely and not sent as an empty header.
    EXPECT_EQ(Execute(server.Url("/db/main.zip"), ""), "");
    requests = server.Requests();
    ASSERT_EQ(requests.size(), 5u);  // the comparison's hash key, the archive, the hash key
    // The server keeps counting across both installs, so entries 0 and 1 belong to the first and 2
    // to 4 to the second.
    for (size_t i = 2; i < requests.size(); ++i) {
        EXPECT_FALSE(requests[i].Header("AUTHORIZATION")) << requests[i].path;
    }
}

TEST_F(DatabaseDecompressierTest, ACraftedArchiveIsRefusedAtTheUnpackWithItsCleanUp) {
    // Overwrites the package with a good database and an entry that climbs two folders. From the
    // staged D/db/_tmp_main that path leads to D/escaped.txt.
    testsupport::TestZip(Package().string()).File("main.db", db).File("../../escaped.txt", "x").Close();
    const std::string message = Execute((packages / "main.zip").string());
    EXPECT_EQ(message.rfind("DBの解凍に失敗しました:", 0), 0u) << message;
    EXPECT_FALSE(fs::exists(root / "escaped.txt"));
    EXPECT_FALSE(fs::exists(data / "escaped.txt"));
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(DatabaseDecompressierTest, AnArchiveOverTheUnpackLimitIsRefused) {
    const auto zip = packages / "main.zip";
    // 2 MiB of content against the limit of 1 MiB set below.
    testsupport::TestZip(zip.string()).File("main.db", std::string(2 << 20, '\0')).Close();
    // The key is in place, so the size is what makes this install fail.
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

    // A key larger than its cap cannot be compared, and CheckUpdate then reports an update instead
    // of failing.
    auto check = DatabaseDecompressier::CheckUpdate(Context(), server.Url("/db/main.zip.sha256"),
                                                    installedHash.string(), std::nullopt);
    ASSERT_TRUE(loop.RunUntil([&] { return check.IsCompleted(); }));
    EXPECT_TRUE(check.Result());

    auto context = Context();
    // The same limit caps the download of the archive, which is why the message below names
    // 1048576 bytes.
    context.maxUnpackedBytes = kMiB;
    // The comparison's key is endless too, but that does not stop the install, which goes on to
    // the archive and fails there.
    auto task = DatabaseDecompressier::Execute(context, server.Url("/db/main.zip"), installed.string(), std::nullopt);
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }));
    try {
        task.Result();
        ADD_FAILURE() << "an endless archive was accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "DBのダウンロードに失敗しました:The answer is larger than its limit of 1048576 bytes");
    }
    EXPECT_TRUE(Read(installed / "main.db") == db);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});

    // The hash key that is fetched after the archive has its own cap.
    server.Serve("/db/main.zip", Read(packages / "main.zip"));
    // The archive is good now, so the database gets installed and the failure comes from the key,
    // which is capped at 1024 bytes.
    EXPECT_EQ(Execute(server.Url("/db/main.zip")), "The answer is larger than its limit of 1024 bytes");
    // The old key is gone because the database beside it has been replaced.
    EXPECT_FALSE(fs::exists(installedHash));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    // Each endless answer stopped at its cap and the sockets' buffers.
    EXPECT_LT(server.LargeBytesSent(), 4 * 32 * kMiB);
}
