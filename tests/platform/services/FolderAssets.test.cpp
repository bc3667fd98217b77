/*
 * Checks two services that read assets from a folder: one loads typed assets by address through
 * tasks, the other reads packaged files directly. The fixture writes a small tree under a
 * temporary base, with the asset folder inside it and one more file beside that folder. Both
 * services must find what is in the folder and refuse paths that lead out of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/FrameScheduler.h"
#include "platform/services/FolderAddressableAssets.h"
#include "platform/services/FolderPackagedAssets.h"
#include "platform/services/TextAsset.h"

using namespace platform;

namespace {

// An asset kind the service cannot load until a test registers a decoder for it.
class Picture final : public Asset {};

class FolderAssetsTest : public ::testing::Test {
  protected:
    FrameScheduler scheduler;
    std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("folder-assets-" + std::to_string(std::random_device()()));
    // One level below the base, so that secret.txt can exist outside the asset folder. It is
    // computed from the base, which must be declared first.
    std::filesystem::path root = base / "assets";

    FolderAssetsTest() {
        Write("assets/English/strings.json", "{}");
        Write("assets/Japanese/menu/gps.png", "PNG");
        Write("assets/res/English/info.html", "<html></html>");
        Write("secret.txt", "beside the folder, not in it");
    }
    ~FolderAssetsTest() override { std::filesystem::remove_all(base); }

    // Paths are relative to the base, not to the asset folder, and missing parent folders are
    // created.
    void Write(const std::string& relative, const std::string& bytes) {
        std::filesystem::create_directories((base / relative).parent_path());
        std::ofstream(base / relative, std::ios::binary) << bytes;
    }

    // Does not wait: the task must already be complete when it is passed in, since no frames are
    // run here.
    template <class T>
    static T Await(Task<T> task) {
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
};

TEST_F(FolderAssetsTest, ListsEveryFileAsAnAddressInOrder) {
    FolderAddressableAssets assets(root.string());
    Await(assets.InitializeAsync());
    const auto locators = assets.ResourceLocators();
    ASSERT_EQ(locators.size(), 1u);
    // Addresses are relative to the folder, use forward slashes and come sorted. The file beside
    // the folder does not appear.
    EXPECT_EQ(locators[0].keys,
              (std::vector<std::string>{"English/strings.json", "Japanese/menu/gps.png", "res/English/info.html"}));
}

TEST_F(FolderAssetsTest, LoadsTextAssetsAndTaughtKindsByAddress) {
    FolderAddressableAssets assets(root.string());
    std::vector<std::size_t> decodedSizes;
    assets.RegisterKind<Picture>([&](std::vector<std::uint8_t> bytes) {
        decodedSizes.push_back(bytes.size());
        return std::make_shared<Picture>();
    });
    Await(assets.InitializeAsync());

    const auto table = Await(assets.Load<TextAsset>("English/strings.json"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Text(), "{}");
    EXPECT_NE(Await(assets.Load<Picture>("Japanese/menu/gps.png")), nullptr);
    // The decoder ran once and was given the file's raw bytes, the three letters of "PNG".
    EXPECT_EQ(decodedSizes, std::vector<std::size_t>{3});
}

TEST_F(FolderAssetsTest, LoadFailsForMissingEscapingAndUnknownKinds) {
    FolderAddressableAssets assets(root.string());
    Await(assets.InitializeAsync());
    // An absolute path matters as a case because joining one to a folder with std::filesystem
    // yields the absolute path alone, which drops the folder.
    const auto secret = (base / "secret.txt").string();
    for (const auto& address : std::vector<std::string>{"Korean/strings.json", "../secret.txt",
                                                        "English/../../secret.txt", secret, "English", ""}) {
        SCOPED_TRACE(address);
        auto task = assets.Load<TextAsset>(address);
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_THROW(task.Result(), KeyNotFoundException);
    }
    // The file exists but no decoder is registered for its kind, so the error differs from the one
    // for an unknown address.
    auto unknown = assets.Load<Picture>("Japanese/menu/gps.png");
    ASSERT_TRUE(unknown.IsFaulted());
    EXPECT_THROW(unknown.Result(), InvalidOperationException);
}

TEST_F(FolderAssetsTest, PackagedFilesExistOnlyInsideTheFolder) {
    FolderPackagedAssets files(root.string());
    files.Initialize();
    EXPECT_EQ(files.RootPath(), root.string());
    EXPECT_TRUE(files.FileExists("res/English/info.html"));
    EXPECT_FALSE(files.FileExists("res/Japanese/info.html"));
    // A folder does not count as a file.
    EXPECT_FALSE(files.FileExists("res/English"));
    EXPECT_FALSE(files.FileExists("../secret.txt"));
    EXPECT_FALSE(files.FileExists("res\\..\\..\\secret.txt"));
    EXPECT_FALSE(files.FileExists((base / "secret.txt").string()));
    EXPECT_EQ(files.ReadAllBytes("English/strings.json"), (std::vector<std::uint8_t>{'{', '}'}));
    EXPECT_THROW(files.ReadAllBytes("../secret.txt"), IOException);
}

TEST_F(FolderAssetsTest, AMissingFolderFailsInitialisation) {
    // Constructing on a missing folder is allowed; the error comes at initialisation. The packaged
    // files throw directly, while the addressable assets return a faulted task that throws when
    // its result is read.
    FolderPackagedAssets files((root / "nowhere").string());
    EXPECT_THROW(files.Initialize(), IOException);
    FolderAddressableAssets assets((root / "nowhere").string());
    auto task = assets.InitializeAsync();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), IOException);
}

}  // namespace
