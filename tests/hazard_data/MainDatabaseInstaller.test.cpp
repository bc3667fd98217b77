/*
 * Runs the installer of the packaged main database against a temporary folder, with assets as its
 * source and data as its target. Each test lays out packages and layer folders, drives the
 * asynchronous install through a frame loop and then asks the repository for custom data. That
 * text differs between the databases, so the answer tells which one was opened. The tests cover a
 * plain install, a missing package, leftovers of interrupted installs and a broken update over an
 * installed version.
 */
#include "hazard_data/MainDatabaseInstaller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "hazard_data/HazardTestDb.h"
#include "hazard_data/support/TestZip.h"
#include "platform/testing/WebRequestFrameLoop.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
namespace fs = std::filesystem;

namespace {

// The order of the members matters: loop refers to web, and assets and data are built from folder.
// Being declared first, folder is also destroyed last, after the web service.
class MainDatabaseInstallerTest : public ::testing::Test {
  protected:
    hazardtest::TempFolder folder;
    platform::CurlWebRequestService web;
    platform::WebRequestFrameLoop loop{web};
    fs::path assets = folder.Path() / "assets";
    fs::path data = folder.Path() / "data";

    void SetUp() override {
        fs::create_directories(assets / "db");
        fs::create_directories(data);
    }

    // A main database package whose database answers one custom-data query with the text given.
    void WritePackage(const std::string& custom = "custom") {
        // The row is for layer 1, category 5, which the tests have to ask for. The text is pasted
        // into the SQL as it is, so it must not contain a single quote.
        testsupport::TestZip((assets / "db/main.zip").string())
            .File("main.db", hazardtest::HazardTestDb::FileBytes(
                                 "INSERT INTO pnt_lyr_attr VALUES (1, 5, 'icon.png', 'sel.png', '" + custom + "');"))
            .Close();
        std::ofstream(assets / "db/main.zip.sha256") << "0123abcd";
    }

    // The database of layer <id> in the folder D/db/<folder>, answering the layer's custom-data query with the
    // folder's name.
    void WriteLayer(const std::string& folder, int id) {
        // The folder and the id are separate so that "_tmp_12" can hold 12.db. In here, folder is
        // the parameter and hides the fixture's temporary folder.
        const std::string name = std::to_string(id);
        fs::create_directories(data / "db" / folder);
        std::ofstream(data / "db" / folder / (name + ".db"), std::ios::binary) << hazardtest::HazardTestDb::FileBytes(
            "INSERT INTO pnt_lyr_attr VALUES (" + name + ", 0, '', '', '" + folder + "');");
    }

    // The default category 0 is the one WriteLayer uses; the main database needs 5.
    std::optional<std::string> Custom(const HazardLayerRepository& repository, int layer, int category = 0) {
        return repository.GetPointCustomData(HazardLayerId(layer), HazardCategoryId(category));
    }

    void InstallAndOpen(HazardLayerRepository& repository) {
        auto task = MainDatabaseInstaller::InstallAndOpen({web, data.string()}, assets.string(), repository);
        // The install only moves on while the loop runs. A failed assertion leaves just this
        // helper, not the test that called it.
        ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }));
        // Rethrows an exception from the task, which the tests of failures catch.
        task.Result();
    }
};

}  // namespace

TEST_F(MainDatabaseInstallerTest, InstallsThePackagedMainDatabaseAndOpensIt) {
    WritePackage();
    HazardLayerRepository repository(data.string());

    InstallAndOpen(repository);

    const auto& log = testsupport::LogCapture::Current();
    EXPECT_TRUE(log.Contains("MainDBの更新に成功しました"));
    EXPECT_TRUE(log.Contains("MainDB:" + repository.mainDbFolderPath()));
    EXPECT_EQ(repository.GetPointCustomData(HazardLayerId(1), HazardCategoryId(5)), "custom");
    EXPECT_TRUE(fs::exists(data / "db/main.sha256"));
    repository.Dispose();
}

TEST_F(MainDatabaseInstallerTest, AMissingPackageFailsWithoutOpeningTheRepository) {
    HazardLayerRepository repository(data.string());
    EXPECT_EQ(MainDatabaseInstaller::PackagePath(assets.string()), (assets / "db/main.zip").string());
    try {
        InstallAndOpen(repository);
        FAIL() << "installed without a package";
    } catch (const std::exception& e) {
        // Searching backwards from position 0 can only match at the start, so this checks the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(std::string(e.what()).rfind("DBのダウンロードに失敗しました:", 0), 0u) << e.what();
    }
    EXPECT_FALSE(testsupport::LogCapture::Current().Contains("MainDB:"));
    // The repository was never opened, so the query finds nothing instead of throwing.
    EXPECT_EQ(repository.GetPointCustomData(HazardLayerId(1), HazardCategoryId(5)), std::nullopt);
}

TEST_F(MainDatabaseInstallerTest, AStartClearsWhatInterruptedInstallsLeftAndKeepsTheInstalledVersions) {
    WritePackage();
    WriteLayer("12", 12);
    WriteLayer("_tmp_12", 12);  // staged, not yet swapped in
    std::ofstream(data / "db/_tmp_12.sha256") << "half";
    // There is no db/13 beside it, so this is the only copy of layer 13 and must be moved back,
    // not deleted. Layer 12 still has its folder, so its staged copy can go.
    WriteLayer("_old_13", 13);  // moved aside, the new one not yet in its place
    WriteLayer("_tmp_main", 1);
    std::ofstream(data / "_tmp_12.zip") << "half an archive";
    std::ofstream(data / "_tmp_main.zip") << "half an archive";
    HazardLayerRepository repository(data.string());

    InstallAndOpen(repository);

    std::vector<std::string> names;
    // Lists both folders one level deep, so a leftover archive in data shows up as well as a
    // leftover folder in db. The names are sorted afterwards because directory order is not
    // defined.
    for (const auto& root : {data, data / "db"}) {
        for (const auto& entry : fs::directory_iterator(root)) {
            names.push_back(entry.path().lexically_relative(data).string());
        }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"db", "db/12", "db/13", "db/main", "db/main.sha256"}));
    EXPECT_EQ(Custom(repository, 1, 5), "custom");
    EXPECT_EQ(Custom(repository, 12), "12");
    // The text comes from the name the folder had when it was written, which shows that db/13
    // holds the contents moved aside.
    EXPECT_EQ(Custom(repository, 13), "_old_13");
    repository.Dispose();
}

TEST_F(MainDatabaseInstallerTest, AFailedUpdateStillOpensTheInstalledVersion) {
    WritePackage("first");
    HazardLayerRepository first(data.string());
    InstallAndOpen(first);
    first.Dispose();

    // Overwrites the archive after a good install, so the second run fails at unpacking with
    // "first" already in place.
    std::ofstream(assets / "db/main.zip", std::ios::binary) << "<html>not the package</html>";
    HazardLayerRepository repository(data.string());
    try {
        InstallAndOpen(repository);
        FAIL() << "a page was installed as the package";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()).rfind("DBの解凍に失敗しました:", 0), 0u) << e.what();
    }
    // Asked after the exception was caught: the install reports its failure, yet the repository
    // has been opened on the earlier version.
    EXPECT_EQ(Custom(repository, 1, 5), "first");
    repository.Dispose();
}
