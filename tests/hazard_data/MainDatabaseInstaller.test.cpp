#include "hazard_data/MainDatabaseInstaller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hazard_data/HazardTestDb.h"
#include "hazard_data/support/TestZip.h"
#include "platform/testing/WebRequestFrameLoop.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
namespace fs = std::filesystem;

namespace {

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

    // A main database package whose database answers one custom-data query.
    void WritePackage() {
        const std::string db = folder.File("main.db");
        {
            hazardtest::HazardTestDb writer(db);
            writer.AddPointAttr(1, 5, "icon.png", "sel.png", "custom");
        }
        std::ifstream in(db, std::ios::binary);
        testsupport::TestZip((assets / "db/main.zip").string())
            .File("main.db", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()})
            .Close();
        std::ofstream(assets / "db/main.zip.sha256") << "0123abcd";
    }

    void InstallAndOpen(HazardLayerRepository& repository) {
        auto task = MainDatabaseInstaller::InstallAndOpen({web, data.string()}, assets.string(), repository);
        ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }));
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
        EXPECT_EQ(std::string(e.what()).rfind("DBのダウンロードに失敗しました:", 0), 0u) << e.what();
    }
    EXPECT_FALSE(testsupport::LogCapture::Current().Contains("MainDB:"));
    EXPECT_EQ(repository.GetPointCustomData(HazardLayerId(1), HazardCategoryId(5)), std::nullopt);
}
