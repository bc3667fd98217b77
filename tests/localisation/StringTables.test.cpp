/*
 * Checks the packaged string tables in two ways. The first test reads the JSON files directly and
 * compares every target language with English, by keys and by numbered placeholders. The second
 * loads them through the resource repository and expects the same text that the direct reading
 * gives, for each key in the list of keys used by the code. The current language belongs to the
 * static LocalizeService, so the second test switches it there and then asks the repository.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/FrameScheduler.h"
#include "platform/services/FolderAddressableAssets.h"
#include "platform/services/FolderPackagedAssets.h"
#include "support/LogCapture.h"

using PelmoLib::Localize::LocalizeResourceRepository;
using PelmoLib::Localize::LocalizeService;
using platform::SystemLanguage;

namespace {

// The keys the application's code asks for; the scenes' keys are checked by the equal key sets.
const char* const kCodeKeys[] = {
    "Btn_Ok",
    "Title_Err",
    "Msg_Err_Create_MainDB",
    "Msg_Err_Init_HazardMap",
    "Msg_GPS_Denied",
    "Msg_GPS_Unusable_iOS",
    "Msg_GPS_Unusable_Android",
    "Title_Map_DeleteCache",
    "Msg_Map_DeleteCache",
    "Btn_Delete",
    "Btn_Cancel",
    "Msg_Map_CannotCache",
    "Title_Map_CacheDLFailed",
    "Msg_Map_CacheDLFailed",
    "Title_Map_CacheFileSizeOver",
    "Msg_Map_CacheFileSizeOver",
    "Cap_Map_CacheSize",
    "Cap_Map_CacheMaxSize",
    "TileMap_Chiriin_Url",
    "TileMap_Chiriin_Credit",
    "TileMap_Photo_Url",
    "TileMap_Photo_Credit",
    "Cap_Fd",
    "Cap_FdInfo_HeightGround",
    "Txt_Zone_Line",
    "Txt_Zone_Layer",
    "Txt_Compass_Good",
    "Txt_Compass_Fair",
    "Txt_Compass_Poor",
    "Nearby_Button",
    "Nearby_Title",
    "Nearby_FromUser",
    "Nearby_FromCentre",
    "Nearby_None",
    "Nearby_Where",
    "Dir_N",
    "Dir_NE",
    "Dir_E",
    "Dir_SE",
    "Dir_S",
    "Dir_SW",
    "Dir_W",
    "Dir_NW",
};

// The source tree's packaged assets.
std::string AssetsFolder() { return HAZARDMAP_SOURCE_DIR "/assets"; }

// The language's name is also its folder's name. A file that can't be opened is recorded with its
// path, and the parse of the empty input then throws and ends the test. EXPECT is used because the
// ASSERT macros need a function that returns void.
nlohmann::json ReadTable(SystemLanguage lang) {
    const auto path = AssetsFolder() + "/" + std::string(platform::SystemLanguageName(lang)) + "/strings.json";
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return nlohmann::json::parse(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Takes the top-level keys only, and as a set, so the order of entries in a file doesn't matter.
std::set<std::string> Keys(const nlohmann::json& table) {
    std::set<std::string> keys;
    for (const auto& [key, value] : table.items()) {
        keys.insert(key);
    }
    return keys;
}

// Collects the different markers of the form {0}. As a set it ignores order and repeats, so a
// translation may say "{1}, {0}" where English says "{0}, {1}". A marker with a format, such as
// {0:F1}, doesn't match the pattern.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{\d+\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

TEST(StringTables, EveryLanguageHasTheSameKeysAndPlaceholdersAsEnglish) {
    const auto english = ReadTable(SystemLanguage::English);
    for (const auto lang : LocalizeService::TargetLangs()) {
        SCOPED_TRACE(std::string(platform::SystemLanguageName(lang)));
        const auto table = ReadTable(lang);
        // Equality works both ways: a key that a language lacks fails, and so does one that
        // English lacks.
        EXPECT_EQ(Keys(table), Keys(english));
        for (const auto& [key, value] : table.items()) {
            // This has to stop the test, because get<std::string>() below throws on a value that
            // is not a string.
            ASSERT_TRUE(value.is_string()) << key;
            EXPECT_FALSE(value.get<std::string>().empty()) << key;
            // A key unknown to English is already reported by the comparison of key sets. The
            // check is still needed, since operator[] on a const json object must not be given a
            // missing key.
            if (english.contains(key)) {
                EXPECT_EQ(Placeholders(value.get<std::string>()), Placeholders(english[key].get<std::string>())) << key;
            }
        }
    }
    // The loop only compares with English, so it would not notice a marker lost from every table
    // at once. These four lines fix what English itself must hold.
    EXPECT_EQ(Placeholders(english["Cap_Map_CacheSize"]), std::set<std::string>{"{0}"});
    EXPECT_EQ(Placeholders(english["Cap_Map_CacheMaxSize"]), std::set<std::string>{"{0}"});
    EXPECT_EQ(Placeholders(english["Cap_FdInfo_HeightGround"]), (std::set<std::string>{"{0}", "{1}"}));
    EXPECT_EQ(Placeholders(english["Nearby_Where"]), (std::set<std::string>{"{0}", "{1}"}));
}

// Reports a language chosen by the test, so the outcome doesn't depend on the settings of the
// machine.
class FixedLanguage final : public platform::ISystemInfo {
  public:
    explicit FixedLanguage(SystemLanguage language) : language_(language) {}
    SystemLanguage Language() const override { return language_; }
    platform::RuntimePlatform Platform() const override { return platform::RuntimePlatform::Linux; }

  private:
    SystemLanguage language_;
};

// Through the folder loader, as the application reads them; a broken table or a missing key fails the test
// by its error line.
TEST(StringTables, ThePackagedTablesServeEveryKeyTheCodeAsksForInEachLanguage) {
    platform::FrameScheduler scheduler;
    LocalizeResourceRepository repo;
    repo.SetPlatform(std::make_shared<platform::FolderAddressableAssets>(AssetsFolder()),
                     std::make_shared<platform::FolderPackagedAssets>(AssetsFolder()),
                     std::make_shared<FixedLanguage>(SystemLanguage::Japanese));
    // The platform services must be set before this call. No frame is run before the next check,
    // so loading from folders has to be complete on return.
    auto init = repo.Initialize();
    ASSERT_TRUE(init.IsCompleted());
    init.Result();

    const auto english = ReadTable(SystemLanguage::English);
    for (const auto lang : LocalizeService::TargetLangs()) {
        // The change is made on the static service, not on the repository, and GetString has to
        // follow it at once, with no frame in between.
        LocalizeService::ChangeLanguage(lang);
        const auto table = ReadTable(lang);
        for (const auto* key : kCodeKeys) {
            // A key absent from the file gives the word "missing" here instead of an exception, so
            // the mismatch is reported under the key's name.
            EXPECT_EQ(repo.GetString(key), table.value(key, std::string("missing"))) << key;
        }
    }
}

}  // namespace
