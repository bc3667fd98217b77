/*
 * Supplies the menu tests with pictures and texts from a temporary folder. The first Install call
 * writes the folder, points the shared resource repository at it with English as the system
 * language, and initialises it. Picture then loads through the same factory function that serves
 * the menu, so that tests can compare sprites. The folder lasts until the process ends.
 */
#include "hazard_map_screen/MenuTestPictures.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <gtest/gtest.h>

#include "hazard_map_screen/MenuBoxFactory.h"
#include "localisation/LocalizeResourceRepository.h"
#include "platform/engine/ImageCodec.h"
#include "platform/services/FolderAddressableAssets.h"
#include "platform/services/FolderPackagedAssets.h"

namespace menutest {
namespace {

class EnglishSystem final : public platform::ISystemInfo {
  public:
    platform::SystemLanguage Language() const override { return platform::SystemLanguage::English; }
    platform::RuntimePlatform Platform() const override { return platform::RuntimePlatform::Linux; }
};

void WritePicture(const std::filesystem::path& file, int width) {
    std::filesystem::create_directories(file.parent_path());
    // The pixel buffer holds width x 4 rows x 4 bytes, so a picture of width 3 needs 48 bytes.
    platform::ImageCodec::Image image{width, 4, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 16, 200)};
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the function returns.
    std::ofstream(file, std::ios::binary) << std::string(
        reinterpret_cast<const char*>(platform::ImageCodec::EncodePng(image).data()),
        platform::ImageCodec::EncodePng(image).size());
}

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        // The process id keeps test binaries that run at the same time apart. Clearing the path
        // first removes anything left by an earlier process with the same id.
        const auto path = std::filesystem::temp_directory_path() / ("menu-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        int width = 1;
        for (const char* name : {"top", "top_sel", "flood", "flood_sel", "a", "a_sel", "b", "b_sel", "c", "c_sel",
                                 "gps", "gps_sel", "map", "t1", "t2"}) {
            // Each picture gets its own width, from 1 for top to 15 for t2, so a mix-up can be
            // seen from the size alone.
            WritePicture(path / "English" / "menu" / (std::string(name) + ".png"), width++);
        }
        WritePicture(path / "Japanese" / "menu" / "flood.png", 40);
        WritePicture(path / "Japanese" / "menu" / "top.png", 41);
        std::ofstream(path / "English" / "strings.json") << R"({"Txt_Hello": "Hello", "Txt_Only_English": "only",
            "Msg_GPS_Denied": "No positioning", "Msg_GPS_Unusable_iOS": "Allow it in Settings",
            "Msg_GPS_Unusable_Android": "Allow it in the app info", "Btn_Ok": "OK", "Title_Err": "Error",
            "Msg_Err_Init_HazardMap": "The screen could not be prepared",
            "Title_Map_DeleteCache": "Stored map", "Msg_Map_DeleteCache": "Delete the stored map?",
            "Btn_Delete": "Delete", "Btn_Cancel": "Cancel", "Msg_Map_CannotCache": "Only the road map can be stored",
            "TileMap_Chiriin_Credit": "Road map", "TileMap_Chiriin_Url": "https://maps.example/road",
            "TileMap_Photo_Credit": "Photos", "TileMap_Photo_Url": "https://maps.example/photo",
            "Cap_Map_CacheSize": "Saved: {0} MB", "Cap_Map_CacheMaxSize": "Limit: {0} MB",
            "Txt_CacheDL_Estimate": "{0} tiles ({1} saved already), about {2} MB", "Txt_Map_Offline": "offline",
            "Nearby_FromUser": "from you", "Nearby_FromCentre": "from the centre", "Nearby_Where": "{0} {1}",
            "Dir_N": "north", "Dir_NE": "north-east", "Dir_E": "east", "Dir_SE": "south-east", "Dir_S": "south",
            "Dir_SW": "south-west", "Dir_W": "west", "Dir_NW": "north-west"})";
        // Japanese has only some of the English keys. Its Nearby_Where also swaps the order:
        // filled with A and B, English gives "A B" and Japanese "BへA".
        std::ofstream(path / "Japanese" / "strings.json") << R"({"Txt_Hello": "こんにちは", "Nearby_Where": "{1}へ{0}",
            "Dir_N": "北", "Dir_E": "東", "Dir_S": "南", "Dir_W": "西", "Dir_SW": "南西"})";
        for (const char* language : {"Chinese", "Korean"}) {
            // No picture was written for these languages, so their folders must be created here,
            // as a file stream does not create folders.
            std::filesystem::create_directories(path / language);
            std::ofstream(path / language / "strings.json") << "{}";
        }
        return path;
    }();
    // Removed when the test binary ends.
    static const struct Remover {
        // Declared after the folder path, this object is destroyed before it, so the path is still
        // valid here.
        ~Remover() { std::filesystem::remove_all(folder); }
    } remover;
    return folder;
}

}  // namespace

void MenuTestPictures::Install() {
    auto& repository = PelmoLib::Localize::LocalizeResourceRepository::Instance();
    // The repository is shared by the whole process, so only the first call sets it up and later
    // fixtures return here.
    if (repository.isInitialized()) {
        return;
    }
    const std::string root = Folder().string();
    // The sources and the system language must be in place before Initialize, which reads through
    // them.
    repository.SetPlatform(std::make_shared<platform::FolderAddressableAssets>(root),
                           std::make_shared<platform::FolderPackagedAssets>(root), std::make_shared<EnglishSystem>());
    auto initialize = repository.Initialize();
    ASSERT_TRUE(initialize.IsCompleted());
    initialize.Result();
}

std::shared_ptr<platform::Sprite> MenuTestPictures::Picture(const std::string& resourceName) {
    auto load = QUVO_Base::MenuBoxFactory::LoadMenuBoxSprite(resourceName);
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    EXPECT_TRUE(load.IsCompleted());
    return load.Result();
}

}  // namespace menutest
